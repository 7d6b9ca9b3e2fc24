// The high-score table's texts, printed with "HighScore Font": the title in red at a larger size,
// and per row the name in yellow, the score in grey and the date in purple, over white for the top
// three rows and over dark grey below them, which also sit a little lower.
#include "game/highscores/HighScoreTexts.h"

#include "app/ProcessObjects.h"
#include "game/scene/GameScene.h"
#include "game/scene/NamedMedia.h"
#include "game/scene/SceneNames.h"
#include "render/CImage2D.h"
#include "render/CText2D.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace wyndale {

namespace {

constexpr const char* kTitleText = "HighScores";
constexpr int kTitleSizeRise = 12;
constexpr float kTitleX = 400;
constexpr float kTitleY = 50;

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kTitleBottom = 0xFFFF0000;
constexpr uint32_t kLowerRowsBottom = 0xFF505050;
constexpr uint32_t kFontTop = 0xFFFFFF00;  // the font's own top colour, put back afterwards

constexpr int kTopRows = 3;             // the rows above the gap
constexpr float kFirstRowY = 125;
constexpr float kRowPitch = 42;
constexpr float kGapBelowTopRows = 16;

struct Column {
    const char* item;
    float x;
    uint32_t top;  // the gradient's top colour
};
constexpr Column kNameColumn{kHighScoreNameItem, 200, 0xFFFFFF00};
constexpr Column kScoreColumn{kHighScoreScoreItem, 400, 0xFF7D7D7D};
constexpr Column kDateColumn{kHighScoreDateItem, 600, 0xFFA020F0};
constexpr Column kColumns[] = {kNameColumn, kScoreColumn, kDateColumn};

float RowY(int row) { return kFirstRowY + kRowPitch * static_cast<float>(row) + (row >= kTopRows ? kGapBelowTopRows : 0); }

tavn::CImage2D* Text(GameScene& scene, const char* item, int index) {
    return FindNamed<tavn::CImage2D>(scene.objects.media, item, index);
}

void PrintTitle(GameScene& scene, tavn::CText2D& font) {
    tavn::CImage2D* title = Text(scene, kHighScoreTitleItem, 0);
    if (title == nullptr) return;
    font.gradientColour2 = kTitleBottom;
    font.size += kTitleSizeRise;
    font.PrintToImage(*title, "%s", kTitleText);
    font.gradientColour2 = kOpaqueWhite;
    font.size -= kTitleSizeRise;
}

void PrintCell(GameScene& scene, tavn::CText2D& font, const Column& column, int row, const std::string& text) {
    tavn::CImage2D* cell = Text(scene, column.item, row);
    if (cell == nullptr) return;
    font.gradientColour1 = column.top;
    font.PrintToImage(*cell, "%s", text.c_str());
}

std::string DateText(const tavn::sys::LocalTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", time.day, time.month, time.year);
    return text;
}

void PrintRow(GameScene& scene, tavn::CText2D& font, int row) {
    const tavn::HighScoreEntry* entry = scene.objects.highScores.EntryAt(row);
    if (entry == nullptr) return;
    font.gradientColour2 = row < kTopRows ? kOpaqueWhite : kLowerRowsBottom;
    PrintCell(scene, font, kNameColumn, row, entry->name);
    PrintCell(scene, font, kScoreColumn, row, std::to_string(entry->score));
    PrintCell(scene, font, kDateColumn, row, DateText(entry->time));
}

// Takes the text out of every display layer and into this one, at the point.
void Place(GameScene& scene, tavn::CImage2D& text, int layer, float x, float y) {
    tavn::FrameTables& tables = scene.objects.environment.Tables();
    tables.RemoveFromAllLayers(&text);
    tables.Layer(layer).Add(&text);
    text.x = x;
    text.y = y;
}

}  // namespace

void RenderHighScoreTexts(GameScene& scene, int highlightRow) {
    if (tavn::CText2D* font = scene.Font(kHighScoreFont)) {
        PrintTitle(scene, *font);
        for (int row = 0; row < kHighScoreRows; ++row) PrintRow(scene, *font, row);
        font->gradientColour1 = kFontTop;
        font->gradientColour2 = kOpaqueWhite;
    }
    LayOutHighScoreTexts(scene, highlightRow);
}

void LayOutHighScoreTexts(GameScene& scene, int highlightRow) {
    const int layer = scene.objects.environment.Tables().CurrentLayer();
    if (tavn::CImage2D* title = Text(scene, kHighScoreTitleItem, 0)) Place(scene, *title, layer, kTitleX, kTitleY);
    for (int row = 0; row < kHighScoreRows; ++row) {
        for (const Column& column : kColumns) {
            if (tavn::CImage2D* cell = Text(scene, column.item, row)) Place(scene, *cell, layer, column.x, RowY(row));
        }
        if (tavn::CImage2D* name = Text(scene, kHighScoreNameItem, row)) {
            name->blinkInterval = row == highlightRow ? kHighlightBlinkSeconds : 0;
        }
    }
}

}  // namespace wyndale
