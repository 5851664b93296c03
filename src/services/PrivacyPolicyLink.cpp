/*
 * Keeps one browser launcher and one page address for all links; a click hands the launcher
 * whatever address is current then.
 */
#include "services/PrivacyPolicyLink.h"

#include "engine/platform/UrlOpener.h"

namespace game {
namespace {

engine::UrlOpener*& InstalledOpener() {
    static engine::UrlOpener* opener = nullptr;
    return opener;
}

std::string& CurrentAddress() {
    static std::string address(PrivacyPolicyLink::kDefaultAddress);
    return address;
}

}  // namespace

void PrivacyPolicyLink::Init(engine::UrlOpener* opener) {
    InstalledOpener() = opener;
}

void PrivacyPolicyLink::SetAddress(std::string address) {
    CurrentAddress() = address.empty() ? std::string(kDefaultAddress) : std::move(address);
}

// The reference names the one stored string, so it follows later SetAddress calls; copy it to keep
// a value.
const std::string& PrivacyPolicyLink::Address() {
    return CurrentAddress();
}

void PrivacyPolicyLink::OnToUrl() {
    if (engine::UrlOpener* opener = InstalledOpener()) opener->Open(Address());
}

}  // namespace game
