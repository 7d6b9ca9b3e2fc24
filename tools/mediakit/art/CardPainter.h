// The card pictures: the 52 faces (value v shows rank v mod 13, Ace to King, in suit v div 13:
// clubs, diamonds, hearts, spades) with large indices that stay readable on a small card, and the
// back that face-down cards show.
#pragma once

#include "art/Picture.h"

#include <memory>
#include <string>

namespace wyndale::mediakit {

class CardPainter {
public:
    static constexpr int kWidth = 256;   // picture size, pixels; the card model's proportions
    static constexpr int kHeight = 360;
    static constexpr int kValues = 52;

    // The face of card value 0..51.
    static std::unique_ptr<Picture> Face(int value);
    // The back of every card.
    static std::unique_ptr<Picture> Back();
    // "Card-1.png" for value 0 up to "Card-52.png" for value 51.
    static std::string FaceName(int value);
    static const char* BackName() { return "Card-Back.png"; }

    static const char* RankText(int rank);  // "A", "2" .. "10", "J", "Q", "K"
    static const char* SuitText(int suit);  // the suit's symbol, UTF-8
    static bool IsRed(int suit);            // diamonds and hearts
};

}  // namespace wyndale::mediakit
