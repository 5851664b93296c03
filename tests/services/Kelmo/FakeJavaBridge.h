#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/platform/JavaBridge.h"

namespace kelmo_test {

// Plays the phone's Java side: answers from a table and remembers every call, with the
// number of log lines written before it so tests can check what came first.
class FakeJavaBridge final : public engine::JavaBridge {
public:
    struct Call {
        std::string className, method;
        std::vector<engine::JavaArg> args;
        size_t logLinesBefore = 0;
    };

    explicit FakeJavaBridge(const engine::LogCapture* log = nullptr) : log_(log) {}

    bool isAndroid() const override { return android; }
    engine::JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<engine::JavaArg>& args) override {
        calls.push_back({className, method, args, log_ ? log_->lines().size() : 0});
        const auto found = answers.find(method);
        return found == answers.end() ? engine::JavaValue{} : found->second;
    }

    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.method);
        return out;
    }
    // The proxy handed over with the last call, if any.
    std::shared_ptr<engine::JavaProxy> lastProxy() const {
        if (calls.empty()) return nullptr;
        for (const auto& arg : calls.back().args)
            if (auto* p = std::get_if<std::shared_ptr<engine::JavaProxy>>(&arg)) return *p;
        return nullptr;
    }

    bool android = true;
    std::map<std::string, engine::JavaValue> answers;
    std::vector<Call> calls;

private:
    const engine::LogCapture* log_;
};

}  // namespace kelmo_test
