#include "game/highscores/DrumKeyboard.h"

namespace wyndale {
namespace {

constexpr float kLeftColumnX = -3.5f;    // the first column, from the camera's x
constexpr float kColumnWidth = 0.75f;    // from one drum to the next in a row
constexpr float kKeyZ = -91.0f;
constexpr float kLetterScale = 0.125f;
constexpr float kWideKeyScale = kLetterScale * 1.25f;  // del and enter

// Each key's column (in drum widths from the left) and row (0 at the top): the second row sits
// half a drum to the right; del and enter stand in the bottom row after "Z".
struct KeyCell {
    float column;
    int row;
};

constexpr float kRowDrop[] = {0.7f, 1.45f, 2.2f};  // below the camera's y, by row

constexpr KeyCell Cell(int key) {
    if (key < 10) return {static_cast<float>(key), 0};
    if (key < 19) return {static_cast<float>(key - 10) + 0.5f, 1};
    if (key < kLetterKeys) return {static_cast<float>(key - 19), 2};
    return {key == kDeleteKey ? 7.5f : 9.0f, 2};
}

// Tilt and label centre of each key, in key order; they match the drum model's faces.
struct KeyFace {
    float tilt;
    int labelX;
    int labelY;
};

constexpr KeyFace kFaces[kDrumKeys] = {
    {315.597f, 46, 354},  {312.223f, 120, 356}, {314.805f, 196, 354}, {306.653f, 272, 356},  // A B C D
    {323.577f, 348, 353}, {323.593f, 425, 354}, {322.991f, 500, 354}, {306.294f, 578, 357},  // E F G H
    {319.812f, 653, 353}, {311.275f, 729, 356}, {308.728f, 82, 432},  {317.504f, 157, 430},  // I J K L
    {309.143f, 235, 432}, {312.833f, 310, 432}, {316.817f, 387, 431}, {322.647f, 462, 431},  // M N O P
    {323.105f, 538, 428}, {316.765f, 614, 431}, {309.284f, 691, 432}, {320.976f, 45, 505},   // Q R S T
    {312.557f, 120, 505}, {320.45f, 196, 502},  {316.281f, 272, 506}, {309.52f, 348, 507},   // U V W X
    {307.85f, 424, 507},  {306.313f, 500, 510}, {308.423f, 616, 505}, {314.852f, 729, 502},  // Y Z del enter
};

}  // namespace

DrumKeyPlacement PlaceDrumKey(int key, const irr::core::vector3df& camera) {
    if (key < 0 || key >= kDrumKeys) key = 0;
    const KeyCell cell = Cell(key);
    const KeyFace& face = kFaces[key];
    DrumKeyPlacement placement;
    placement.position = {camera.X + kLeftColumnX + kColumnWidth * cell.column, camera.Y - kRowDrop[cell.row], kKeyZ};
    placement.tilt = face.tilt;
    placement.scale = key < kLetterKeys ? kLetterScale : kWideKeyScale;
    placement.labelX = face.labelX;
    placement.labelY = face.labelY;
    return placement;
}

}  // namespace wyndale
