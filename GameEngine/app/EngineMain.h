// The engine main routine: attaches to the money platform, loads the persistent state, marks the
// run as executing, runs the game, and afterwards saves the state and takes the engine down.
#pragma once

#include <functional>
#include <string>

namespace tavn {

struct ProcessObjects;
class EngineDevices;

constexpr const char* kEngineModule = "CEng";
constexpr const char* kPlatformUserKey = "PlatformCommunicationProtocols";
constexpr const char* kProtocolEntry = "11";

// Runs the game main routine between start-up and shut-down. False when no platform could be
// attached, in which case nothing was loaded and the game did not run.
bool RunEngineMain(ProcessObjects& objects, EngineDevices& devices, const std::function<void()>& gameMain);

// The protocol code an operator's "PlatformCommunicationProtocols" value selects.
int ProtocolForUserKey(const std::string& value);

// The path of the marker that exists while the game runs.
std::string ExecutingMarkerPath(const std::string& variableFolder);

}  // namespace tavn
