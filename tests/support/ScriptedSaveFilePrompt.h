// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/SaveFilePrompt.h"

#include <deque>
#include <stdexcept>
#include <vector>

namespace support {

// Test stand-in: answers from a script, one answer per prompt, and keeps every request.
class ScriptedSaveFilePrompt final : public platform::SaveFilePrompt {
public:
    void willAccept(QString path) { answers_.emplace_back(std::move(path)); }
    void willCancel() { answers_.emplace_back(std::nullopt); }

    std::optional<QString> askSavePath(const platform::SaveFileRequest& request) override
    {
        requests_.push_back(request);
        if (answers_.empty())
            throw std::logic_error("save prompt shown more often than scripted");
        std::optional<QString> answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }

    const std::vector<platform::SaveFileRequest>& requests() const { return requests_; }

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<platform::SaveFileRequest> requests_;
};

} // namespace support
