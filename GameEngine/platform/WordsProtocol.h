// Protocol 5, the words platform: upper-case words with one space-separated value over TCP to
// 127.0.0.1 port 7475 ("GET_CREDIT", "CREDIT 250"). At attach the platform is asked to show the
// mouse cursor; "GAME_EXIT" says goodbye.
#pragma once

#include "platform/ProtocolFamily.h"

namespace tavn {

class WordsProtocol final : public ProtocolFamily {
public:
    explicit WordsProtocol(PlatformLinkState& state) : state_(state) {}

    std::optional<std::string> Attach() override;
    void Exit() override;
    void RefreshCredit() override;
    void RefreshBank() override;
    void AddBank(int32_t amount, const BankExtras& extras) override;
    bool UseCredit(int32_t stake) override;

private:
    bool Ask(std::string request, const ExchangeMessages& messages);  // true when a reply came
    bool ReplyBegins(std::string_view prefix) const;

    PlatformLinkState& state_;  // accounts and socket
};

}  // namespace tavn
