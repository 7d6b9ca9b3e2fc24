// Protocols 1, 3 and 5 against the host simulator over loopback: the request texts byte for byte,
// the reply rules, the cache and the goodbye.

#include "platform/PlatformLinkFixture.h"

#include <functional>

namespace tavn {
namespace {

using test::PlatformLinkFixture;
using Requests = std::vector<std::string>;

// Each host argument list gives the simulator credit 500 and bank 30. Only the protocol name
// differs between them, and kExtended also adds --extended, so every expected number below starts
// from 500 and 30.
const std::vector<std::string> kItbox{"--protocol", "itbox", "--credit", "500", "--bank", "30"};
const std::vector<std::string> kOpen{"--protocol", "open", "--credit", "500", "--bank", "30"};
const std::vector<std::string> kExtended{"--protocol", "open", "--credit", "500", "--bank", "30", "--extended"};
const std::vector<std::string> kWords{"--protocol", "words", "--credit", "500", "--bank", "30"};

class SocketProtocolsTest : public PlatformLinkFixture {
protected:
    // Attaches to a simulator holding credit 500 and bank 30 and reads both, as the front-end
    // does when it starts.
    CPlatformCommunicationProtocols& Ready(int code, const std::vector<std::string>& arguments, bool extended) {
        // Attaches the link to a freshly started simulator that speaks the protocol chosen by the
        // arguments.
        CPlatformCommunicationProtocols& platform = Attached(code, arguments);
        // The handshake has to come before the reads, because an acknowledged handshake switches
        // the link to the extended message set, which is why the extended request log starts XINI,
        // XGET, XGET.
        if (extended) {
            EXPECT_TRUE(platform.ExtendedInit());
        }
        // Passing true forces a request past the once-a-second cache, so each protocol's log
        // begins with its credit and bank requests, such as CGET then BGET.
        EXPECT_EQ(platform.GetCredit(true), 500);
        EXPECT_EQ(platform.GetBank(true), 30);
        return platform;
    }
};

// Each case runs the same sequence of calls and then compares the whole request log, from the
// startup reads to the goodbye. Requests are compared in the simulator log's escaped form, so a CR
// LF ending appears as the four characters \r\n.
TEST_F(SocketProtocolsTest, EveryOperationSendsItsRequestAndKeepsWhatTheReplySays) {
    // The expected values show what each protocol does with the answer. On itbox, AddBank(150)
    // gives 30 + 150 = 180 while credit stays 500 after UseCredit(100). Open gives 500 - 100 = 400
    // and then 400 + 50 = 450. Words leaves the bank at 30 and the credit at 500.
    const struct {
        const char* name;
        int code;
        const std::vector<std::string>& host;
        bool extended;
        int32_t bankAfterAdd;                  // AddBank(150)
        int32_t creditAfterUse, bankAfterUse;  // UseCredit(100)
        int32_t creditAfterAdd;                // AddCredit(50)
        Requests requests;
    } cases[] = {
        {"itbox",
         PlatformItbox,
         kItbox,
         false,
         180,
         500,
         180,
         500,
         {"ASKC|0|0|0|0|\\r\\n", "BVAL|0|0|0|0|\\r\\n", "BVAL|150|0|0|0|\\r\\n", "USEC|0|0|100|0|\\r\\n",
          "TERM|0|0|0|0|\\r\\n"}},
        {"open",
         PlatformOpen,
         kOpen,
         false,
         180,
         400,
         180,
         450,
         {"CGET\\r\\n", "BGET\\r\\n", "BADD,150\\r\\n", "CUSE,100\\r\\n", "CADD,50\\r\\n", "TERM\\r\\n"}},
        {"open extended",
         PlatformOpen,
         kExtended,
         true,
         180,
         400,
         180,
         450,
         {"XINI\\r\\n", "XGET\\r\\n", "XGET\\r\\n", "XWIN,150,1,2,3,4\\r\\n", "XUSE,100\\r\\n", "TERM\\r\\n"}},
        {"words",
         PlatformWords,
         kWords,
         false,
         30,
         500,
         30,
         500,
         {"SHOW_CURSOR\\r\\n", "GET_CREDIT\\r\\n", "GET_BANK\\r\\n", "ADD_BANK 150\\r\\n", "USE_CREDIT 100\\r\\n",
          "GAME_EXIT\\r\\n"}},
    };
    // Every case attaches anew through Ready, so each log holds only that case's session.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlatformCommunicationProtocols& platform = Ready(c.code, c.host, c.extended);
        // The variable path is the same, "variable", for every protocol.
        EXPECT_EQ(platform.GetVariablePath(), "variable");
        // The four trailing arguments reach the wire only in the extended form, as
        // XWIN,150,1,2,3,4. Itbox sends BVAL|150, open sends BADD,150 and words sends ADD_BANK
        // 150.
        EXPECT_EQ(platform.AddBank(150, 1, 2, 3, 4), c.bankAfterAdd);
        // 100 is within the known credit of 500, so every protocol accepts it.
        EXPECT_TRUE(platform.UseCredit(100));
        // An unforced read returns the kept value without a request, because the fake clock has
        // not moved. The logs bear this out: they hold no extra credit or bank requests.
        EXPECT_EQ(platform.GetCredit(false), c.creditAfterUse);
        EXPECT_EQ(platform.GetBank(false), c.bankAfterUse);
        // Only basic open sends a request here (CADD,50). Extended open sends nothing yet still
        // reports 450. Itbox and words send nothing and keep 500.
        EXPECT_EQ(platform.AddCredit(50), c.creditAfterAdd);
        // Exit sends the protocol's goodbye (TERM, or GAME_EXIT for words) and closes the link,
        // which leaves the socket at -1.
        platform.Exit();
        EXPECT_EQ(platform.GetSocket(), -1);
        host->Stop();
        EXPECT_EQ(host->Requests(), c.requests);
        // A normal session leaves nothing reported and never asks the front-end to quit.
        EXPECT_EQ(ErrorText(), "");
        EXPECT_FALSE(QuitRequested());
    }
}

// Chooses which call meets the scripted reply in the table below.
enum class Operation { GetCredit, GetBank, AddBank, UseCredit, AddCredit };

TEST_F(SocketProtocolsTest, RepliesAreReadByTheRulesOfTheirProtocol) {
    // Each case scripts one reply, makes one call and then reads back what the link kept; credit
    // 500 and bank 30 mean the reply changed nothing. For example, itbox's "TELC|500|1250|0|0|"
    // sets credit 1250 from parameter 2 when it answers GetCredit, but sets bank 500 from
    // parameter 1 when it answers UseCredit.
    const struct {
        const char* reply;  // as typed on the simulator's control channel
        int code;
        const std::vector<std::string>& host;
        bool extended;
        Operation operation;
        bool result;  // UseCredit's answer
        // These are read back with unforced reads, so they show the kept values.
        // "BANK|12000|0|0|0|" after AddBank on itbox leaves bank 0, as does "BTEL,12000" on open.
        int32_t credit, bank;
        // Whether the link asked the front-end to quit. On itbox a bare "KILL" does so but
        // "KILL\r\n" does not, and "KILL|0|0|0|0|" does so after GetBank but not after UseCredit.
        // Extended open quits on "KILL" with or without a line end.
        bool quit;
        const char* message;  // "" for none
    } cases[] = {
        // Protocol 1: TELC gives the credit in parameter 2 and, after USEC, the bank in parameter 1.
        {"TELC|500|1250|0|0|\\r\\n", PlatformItbox, kItbox, false, Operation::GetCredit, false, 1250, 30, false, ""},
        {"TELC|500|1250|0|0|\\r\\n", PlatformItbox, kItbox, false, Operation::UseCredit, true, 500, 500, false, ""},
        {"KILL", PlatformItbox, kItbox, false, Operation::GetCredit, false, 500, 30, true, ""},
        {"KILL\\r\\n", PlatformItbox, kItbox, false, Operation::GetCredit, false, 500, 30, false, ""},
        {"KILL|0|0|0|0|\\r\\n", PlatformItbox, kItbox, false, Operation::GetBank, false, 500, 30, true, ""},
        {"KILL|0|0|0|0|\\r\\n", PlatformItbox, kItbox, false, Operation::UseCredit, false, 500, 30, false, ""},
        {"TELC|1|2|3", PlatformItbox, kItbox, false, Operation::GetCredit, false, 500, 30, false,
         "Failed parameter extraction"},
        {"BANKS|700|0|0|0|", PlatformItbox, kItbox, false, Operation::GetBank, false, 500, 700, false, ""},
        {"BANK|12000|0|0|0|", PlatformItbox, kItbox, false, Operation::AddBank, false, 500, 0, false, ""},
        {"BANK|1|2|3", PlatformItbox, kItbox, false, Operation::GetBank, false, 500, 30, false,
         "Invalid BVAL response"},
        {"BANK|1", PlatformItbox, kItbox, false, Operation::AddBank, false, 500, 30, false, "Invalid ADDBANK size"},
        {"TELC|1", PlatformItbox, kItbox, false, Operation::UseCredit, false, 500, 30, false, "Invalid USEC response"},
        // Protocol 3, basic: the number after the comma; KILL and a line end asks to quit.
        {"CTEL,250\\r\\n", PlatformOpen, kOpen, false, Operation::GetCredit, false, 250, 30, false, ""},
        {"KILL\\r\\n", PlatformOpen, kOpen, false, Operation::GetCredit, false, 500, 30, true, ""},
        {"KILL", PlatformOpen, kOpen, false, Operation::GetBank, false, 500, 30, false, "Invaild command response"},
        {"BTEL,12000\\r\\n", PlatformOpen, kOpen, false, Operation::GetBank, false, 500, 0, false, ""},
        {"CTEL,9\\r\\n", PlatformOpen, kOpen, false, Operation::AddCredit, false, 9, 30, false, ""},
        {"garbage", PlatformOpen, kOpen, false, Operation::UseCredit, false, 500, 30, false,
         "Invaild command response"},
        // Protocol 3, extended: items counted from the word; empty items keep their place.
        {"XGET,,250,1200\\r\\n", PlatformOpen, kExtended, true, Operation::GetCredit, false, 250, 30, false, ""},
        {"XGET,,250,1200\\r\\n", PlatformOpen, kExtended, true, Operation::GetBank, false, 500, 1200, false, ""},
        {"XGET,1\\r\\n", PlatformOpen, kExtended, true, Operation::GetCredit, false, 500, 30, false, ""},
        {"KILL\\r\\n", PlatformOpen, kExtended, true, Operation::GetCredit, false, 500, 30, true, ""},
        {"KILL", PlatformOpen, kExtended, true, Operation::GetBank, false, 500, 30, true, ""},
        {"CTEL,250\\r\\n", PlatformOpen, kExtended, true, Operation::GetCredit, false, 500, 30, false,
         "Invaild command response"},
        {"XUSE,0,380,31,0,0,0,0,0,0,1,7\\r\\n", PlatformOpen, kExtended, true, Operation::UseCredit, true, 380, 31,
         false, ""},
        {"NACK\\r\\n", PlatformOpen, kExtended, true, Operation::UseCredit, false, 500, 30, false,
         "Invaild command response"},
        {"XWIN,0,0,999\\r\\n", PlatformOpen, kExtended, true, Operation::AddBank, false, 500, 999, false, ""},
        // Protocol 5: a reply is accepted by its first word.
        {"OK\\r\\n", PlatformWords, kWords, false, Operation::UseCredit, true, 500, 30, false, ""},
        {"NO\\r\\n", PlatformWords, kWords, false, Operation::UseCredit, false, 500, 30, false,
         "Failed wanted OK response"},
        {"CREDIT 250\\r\\n", PlatformWords, kWords, false, Operation::GetCredit, false, 250, 30, false, ""},
        {"credit 250\\r\\n", PlatformWords, kWords, false, Operation::GetCredit, false, 500, 30, false,
         "Invaild GET_CREDIT response"},
        {"BALANCE 7\\r\\n", PlatformWords, kWords, false, Operation::GetBank, false, 500, 30, false,
         "Invalid GET_BANK response ( \"BALANCE 7\r\n\", 11 )"},
        {"FAIL\\r\\n", PlatformWords, kWords, false, Operation::AddBank, false, 500, 30, false,
         "Failed to add to bank"},
    };
    // The trace names the reply and protocol code, so a failing row can be found among the
    // identical-looking cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " to protocol " + std::to_string(c.code));
        // The reply is scripted only after Ready, so the startup reads get the simulator's normal
        // answers and the scripted reply meets the call below.
        CPlatformCommunicationProtocols& platform = Ready(c.code, c.host, c.extended);
        ASSERT_EQ(host->Command(std::string("reply ") + c.reply), "ok");
        bool result = false;
        // Only UseCredit's answer is kept. Every other call is judged by the values and reports it
        // leaves behind.
        switch (c.operation) {
            case Operation::GetCredit: platform.GetCredit(true); break;
            case Operation::GetBank: platform.GetBank(true); break;
            // The amount 5 is not what the kept value shows: on open, AddCredit(5) answered by
            // "CTEL,9" leaves credit 9, not 505.
            case Operation::AddBank: platform.AddBank(5, 0, 0, 0, 0); break;
            case Operation::UseCredit: result = platform.UseCredit(100); break;
            case Operation::AddCredit: platform.AddCredit(5); break;
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(platform.GetCredit(false), c.credit);
        EXPECT_EQ(platform.GetBank(false), c.bank);
        EXPECT_EQ(QuitRequested(), c.quit);
        // An empty message means nothing may be reported. Otherwise, the full error text is
        // printed when the expected message is missing.
        if (*c.message == '\0') {
            EXPECT_EQ(ErrorText(), "");
        } else {
            EXPECT_TRUE(Reported(c.message)) << ErrorText();
        }
    }
}

// The kept reply has its line end removed even though the simulator sent "\r\n".
TEST_F(SocketProtocolsTest, ExtendedRepliesStayTrimmedInTheReplyBuffer) {
    CPlatformCommunicationProtocols& platform = Ready(PlatformOpen, kExtended, true);
    ASSERT_EQ(host->Command("reply XUSE,0,380,30,0,0,0,0,0,0,1,7\\r\\n"), "ok");
    ASSERT_TRUE(platform.UseCredit(100));
    EXPECT_EQ(platform.GetReply(), "XUSE,0,380,30,0,0,0,0,0,0,1,7");
    // With "trail 4", the simulator's own XGET answer gains a last item 4. It shows credit 400,
    // from its own 500 less the 100 used, and the kept copy is trimmed the same way.
    ASSERT_EQ(host->Command("trail 4"), "ok");
    platform.GetCredit(true);
    EXPECT_EQ(platform.GetReply(), "XGET,0,400,30,0,0,0,4");
}

// Deliberately skips Ready, so nothing is cached and the first unforced read has to ask.
TEST_F(SocketProtocolsTest, AccountsAreAskedForAtMostOnceASecondUnlessForced) {
    CPlatformCommunicationProtocols& platform = Attached(PlatformOpen, kOpen);
    const auto creditRequests = [&] {
        const Requests requests = host->Requests();
        // Only CGET lines count, so the bank requests in the log do not disturb the numbers.
        return std::count(requests.begin(), requests.end(), "CGET\\r\\n");
    };
    EXPECT_EQ(platform.GetCredit(false), 500);
    // At 200 ticks, the simulator's credit changes to 700, but an unforced read still returns the
    // cached 500 without asking.
    clock.tick += 200;
    ASSERT_EQ(host->Command("credit 700"), "ok");
    EXPECT_EQ(platform.GetCredit(false), 500);
    EXPECT_EQ(creditRequests(), 1);
    // Forced reads ask every time, adding two requests for three in all.
    EXPECT_EQ(platform.GetCredit(true), 700);
    EXPECT_EQ(platform.GetCredit(true), 700);
    EXPECT_EQ(creditRequests(), 3);
    // The clock now stands at 1199, which is 999 ticks after the last forced request, so no
    // request is due. One more tick makes 1000 since that request, and the read asks again. The
    // second therefore counts from the latest request, forced ones included.
    clock.tick += 999;
    platform.GetCredit(false);
    EXPECT_EQ(creditRequests(), 3);
    clock.tick += 1;
    platform.GetCredit(false);
    EXPECT_EQ(creditRequests(), 4);
}

TEST_F(SocketProtocolsTest, ExtendedHandshakeDecidesTheMessageSetAndTheGoldenTicketItem) {
    const struct {
        // "--golden-ticket 1" makes the simulator's own XINI answer end in 1 instead of 0.
        std::vector<std::string> host;
        const char* reply;  // typed on the control channel; "" for the simulator's own
        // The handshake is accepted when the trimmed reply begins as the simulator's XINI does.
        // "XINIT,0,0,01" with leading blanks passes, while the lowercase "xini" and a simulator
        // without --extended (which answers NACK) do not.
        bool acknowledged;
        // The reply buffer after the handshake, with surrounding blanks and the line end removed.
        const char* replyKept;
    } cases[] = {
        {{"--protocol", "open", "--extended", "--golden-ticket", "1"}, "", true, "XINI,0,0,1"},
        {{"--protocol", "open", "--extended"}, "", true, "XINI,0,0,0"},
        {{"--protocol", "open"}, "", false, "NACK"},
        {{"--protocol", "open"}, " \\tXINIT,0,0,01 \\r\\n", true, "XINIT,0,0,01"},
        {{"--protocol", "open"}, "xini,0,0,1\\r\\n", false, "xini,0,0,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replyKept);
        CPlatformCommunicationProtocols& platform = Attached(PlatformOpen, c.host);
        if (*c.reply != '\0') {
            ASSERT_EQ(host->Command(std::string("reply ") + c.reply), "ok");
        }
        EXPECT_EQ(platform.ExtendedInit(), c.acknowledged);
        EXPECT_EQ(platform.ExtendedMode(), c.acknowledged);
        EXPECT_EQ(platform.GetReply(), c.replyKept);
        // After the handshake, a forced credit read goes out as XGET when it was acknowledged and
        // as CGET otherwise, so the handshake alone picks the message set.
        platform.GetCredit(true);
        EXPECT_EQ(host->Requests().back(), c.acknowledged ? "XGET\\r\\n" : "CGET\\r\\n");
    }
}

TEST_F(SocketProtocolsTest, AHandshakeAnswerLostOrDamagedOnTheWayIsReported) {
    const struct {
        const char* control;  // the fault typed on the control channel
        bool acknowledged;
        const char* message;  // "" for none
    } cases[] = {
        {"", true, ""},
        {"garbage", false,
         "The reply \"\\x01\\xFE#garbage#\\x7F\\x0D\\x0A\" to the extended handshake is damaged; the golden "
         "ticket game is off"},
        {"split 2 100", false, "The reply \"XI\" to the extended handshake arrived cut short; the golden ticket game is off"},
        {"split 8 100", true, "The reply \"XINI,0,0\" to the extended handshake arrived cut short; only what arrived is read"},
        {"close", false, "No reply to the extended handshake (the connection was closed); the golden ticket game is off"},
        {"drop", false, "No reply to the extended handshake (none came in time); the golden ticket game is off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // The short wait lets the "drop" case give up quickly instead of waiting the usual time.
        CPlatformCommunicationProtocols& platform =
            Attached(PlatformOpen, {"--protocol", "open", "--extended", "--golden-ticket", "1"}, kShortWaitMs);
        if (*c.control != '\0') {
            ASSERT_EQ(host->Command(c.control), "ok");
        }
        // A cut reply can still count: "split 8" delivers "XINI,0,0", which is accepted, while
        // "split 2" delivers only "XI", which is not.
        EXPECT_EQ(platform.ExtendedInit(), c.acknowledged);
        if (*c.message == '\0') {
            EXPECT_EQ(ErrorText(), "");
        } else {
            EXPECT_TRUE(Reported(c.message)) << ErrorText();
        }
    }
}

TEST_F(SocketProtocolsTest, ALongHandshakeReplyIsCutToTheReplyBuffer) {
    CPlatformCommunicationProtocols& platform = Attached(PlatformOpen, kOpen);
    // 11 characters of prefix plus 300 sevens make a 311-character reply, longer than the buffer.
    const std::string reply = "XINI,0,0,1," + std::string(300, '7');
    ASSERT_EQ(host->Command("reply " + reply + "\\r\\n"), "ok");
    EXPECT_TRUE(platform.ExtendedInit());
    // Only the first 128 characters are kept, and the handshake is still acknowledged because the
    // kept part begins with XINI.
    EXPECT_EQ(platform.GetReply(), reply.substr(0, 128));
}

TEST_F(SocketProtocolsTest, OnlyTheOpenProtocolSendsTheHandshake) {
    for (const auto* arguments : {&kItbox, &kWords}) {
        // Maps the protocol name in the argument list to its code, since only itbox and words are
        // looped over.
        CPlatformCommunicationProtocols& platform =
            Attached((*arguments)[1] == "itbox" ? PlatformItbox : PlatformWords, *arguments);
        // On these protocols the handshake reports false, and the log check below shows nothing
        // beginning XINI was sent.
        EXPECT_FALSE(platform.ExtendedInit());
        platform.Exit();
        host->Stop();
        for (const std::string& request : host->Requests()) EXPECT_FALSE(request.starts_with("XINI")) << request;
    }
}

TEST_F(SocketProtocolsTest, WordsPlatformShowsTheCursorOnlyWhenItAnswersYes) {
    const struct {
        const char* reply;  // "" for silence
        int shown;
    } cases[] = {{"YES\\r\\n", 1}, {"YESTERDAY", 1}, {"yes\\r\\n", 0}, {"NO\\r\\n", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The simulator is started and its reply is scripted before linking, so the answer is
        // ready when Attach sends SHOW_CURSOR.
        Host(kWords);
        ASSERT_EQ(host->Command(*c.reply != '\0' ? std::string("reply ") + c.reply : "drop"), "ok");
        // Reset, so a count left over from an earlier case cannot pass for this one.
        cursorShown = 0;
        // The short wait keeps the silent case from stalling the test.
        CPlatformCommunicationProtocols& platform = Link(0, kShortWaitMs);
        // Attach succeeds and reports nothing whatever the answer, silence included; only the
        // cursor count differs.
        EXPECT_TRUE(platform.Attach(PlatformWords));
        EXPECT_EQ(platform.GetProtocol(), PlatformWords);
        EXPECT_EQ(cursorShown, c.shown);
        EXPECT_EQ(ErrorText(), "");
    }
}

TEST_F(SocketProtocolsTest, UseCreditAsksNothingWhenTheKnownAccountsAreShort) {
    for (const auto* arguments : {&kItbox, &kOpen, &kExtended, &kWords}) {
        // kExtended also names "open", so it maps to PlatformOpen and differs only in the
        // handshake done by Ready.
        const int code = (*arguments)[1] == "itbox"  ? PlatformItbox
                         : (*arguments)[1] == "open" ? PlatformOpen
                                                     : PlatformWords;
        CPlatformCommunicationProtocols& platform = Ready(code, *arguments, arguments == &kExtended);
        // The simulator now holds 5000, but the link still knows only the 500 and 30 read by
        // Ready.
        ASSERT_EQ(host->Command("credit 5000"), "ok");
        const size_t asked = host->Requests().size();
        // 531 is one more than the known 500 + 30, so UseCredit refuses from the kept values
        // alone: the request count stays the same and nothing is reported.
        EXPECT_FALSE(platform.UseCredit(531));
        EXPECT_EQ(host->Requests().size(), asked);
        EXPECT_EQ(ErrorText(), "");
    }
}

}  // namespace
}  // namespace tavn
