// The session: builds the game scene once, then alternates between the front-end and single
// games until the front-end declines or the QuitRequest is raised, saving every persistent file
// after each game.
#pragma once

namespace tavn { struct ProcessObjects; }

namespace wyndale {

class GameScreens;

void SessionLoop(tavn::ProcessObjects& objects, GameScreens& screens);

}  // namespace wyndale
