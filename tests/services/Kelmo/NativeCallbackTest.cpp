/*
 * Checks how integer results from Java become AdState values and reach a listener, either through
 * onResult directly or through Invoke with a method name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/Kelmo/NativeCallback.h"

namespace {
using Kelmo::AdState;
using Kelmo::NativeCallback;

TEST(KelmoNativeCallback, KnownStatesReachTheCallbackAndOthersAreDropped) {
    std::vector<AdState> got;
    NativeCallback proxy([&](AdState s) { got.push_back(s); });
    // Codes 7, 0 and 5 are dropped; 1, -1, 2, 3 and 4 arrive in the order sent.
    for (int state : {7, 1, -1, 0, 2, 3, 4, 5}) proxy.onResult(state);
    EXPECT_EQ(got, (std::vector<AdState>{AdState::SUCC, AdState::ERROR, AdState::SHOW, AdState::CLOSE,
                                         AdState::CLICK}));
}

TEST(KelmoNativeCallback, JavaCallsOnlyCountAsOnResultWithOneInteger) {
    std::vector<AdState> got;
    NativeCallback proxy([&](AdState s) { got.push_back(s); });
    EXPECT_EQ(proxy.javaInterface(), "com.kelmo.Interface.NativeCallback");
    proxy.Invoke("onResult", {1});
    // The integer 4 would be CLICK under onResult, so it is the method name that rejects this
    // call.
    proxy.Invoke("onClick", {4});
    proxy.Invoke("onResult", {std::string("1")});
    proxy.Invoke("onResult", {});
    EXPECT_EQ(got, std::vector<AdState>{AdState::SUCC});
}

TEST(KelmoNativeCallback, WithoutAListenerResultsAreSwallowedUntilOneIsSet) {
    std::vector<AdState> got;
    NativeCallback proxy;
    // This early success is dropped, not kept for the listener set next.
    proxy.onResult(1);
    proxy.setListener([&](AdState s) { got.push_back(s); });
    proxy.onResult(3);
    proxy.setListener({});
    proxy.onResult(1);
    EXPECT_EQ(got, std::vector<AdState>{AdState::CLOSE});
}

}  // namespace
