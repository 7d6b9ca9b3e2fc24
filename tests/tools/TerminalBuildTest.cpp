/*
 * Checks that the terminal settings compiled into the build agree with config/terminal.conf in the
 * source tree. It also checks that the archive password does not appear verbatim in the compiled
 * block, and that ReadTerminalConfig rejects a config altered in each of several ways with a
 * message naming the setting.
 */
#include "persist/TerminalBuild.h"

#include "TerminalConfig.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wyndale::tools {
namespace {

// True when every character lies between space and tilde, 32 to 126; an empty string passes.
bool Printable(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return c >= ' ' && c < 127; });
}

TEST(TerminalBuild, CompiledBlockMatchesTheConfiguration) {
    std::string error;
    const auto config = ReadTerminalConfig(WYNDALE_SOURCE_DIR "/config/terminal.conf", error);
    ASSERT_TRUE(config) << error;
    // Decodes the built-in block with the build's own format; the result must equal the config's
    // entries one for one, eleven of them.
    const auto values = tavn::BuiltInEntries::Decode(tavn::TerminalBuild::BuiltInBlock(), tavn::TerminalBuild::BlockFormat());
    EXPECT_EQ(values, config->entries);
    EXPECT_EQ(values.size(), 11u);
    EXPECT_EQ(values[10], std::string(1, '\0')) << "the shipped build attaches no platform";
    EXPECT_EQ(tavn::TerminalBuild::ArchivePassword(), config->archivePassword);
    EXPECT_EQ(tavn::TerminalBuild::JournalCheckText(), config->journalCheckText);
    // The password must be 101 printable characters with no space, the same shape the reader
    // enforces in the last test.
    EXPECT_EQ(config->archivePassword.size(), 101u);
    EXPECT_EQ(config->archivePassword.find(' '), std::string::npos);
    EXPECT_TRUE(Printable(config->archivePassword) && Printable(config->journalCheckText));
}

TEST(TerminalBuild, SecretsAreNotStoredInTheClearInTheBlock) {
    const auto block = tavn::TerminalBuild::BuiltInBlock();
    const std::string blockText(block.begin(), block.end());
    EXPECT_EQ(blockText.find(tavn::TerminalBuild::ArchivePassword()), std::string::npos);
}

TEST(TerminalConfig, RefusesSettingsOfTheWrongShape) {
    tavn::test::TestFolder folder;
    const std::string good = tavn::test::ReadText(WYNDALE_SOURCE_DIR "/config/terminal.conf");
    const struct {
        std::string from, to, reason;
    } cases[] = {
        {"scramble_key = ", "scramble_key = x", "scramble_key must be 11"},
        {"error_mode = 1", "error_mode = 300", "error_mode must be a number"},
        {"platform_protocol = 0", "platform_protocol = zero", "platform_protocol must be a number"},
        {"fullscreen = 2", "# fullscreen gone", "fullscreen is missing"},
        {"archive_password = ", "archive_password = a b", "archive_password must be 101"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        // Each from text must occur in the shipped config, since replace given an npos position
        // throws out_of_range.
        text.replace(text.find(c.from), c.from.size(), c.to);
        tavn::test::WriteText("terminal.conf", text);
        std::string error;
        EXPECT_FALSE(ReadTerminalConfig("terminal.conf", error)) << c.reason;
        // The reason is matched as a substring, so it only has to appear somewhere in the reader's
        // message.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace wyndale::tools
