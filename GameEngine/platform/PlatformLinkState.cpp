#include "platform/PlatformLinkState.h"

#include "base/SystemServices.h"
#include "platform/CPlatformCommunicationProtocols.h"

#include <string>

namespace tavn {

void ReportLinkError(SystemServices& services, std::string_view message) {
    services.ReportError(CPlatformCommunicationProtocols::kModule, "%s", std::string(message).c_str());
}

int32_t AccountInRange(int64_t account) {
    return account < 0 || account > CPlatformCommunicationProtocols::kMaxAccount ? 0 : static_cast<int32_t>(account);
}

}  // namespace tavn
