// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "platform/OpenPathPrompt.h"

#include <deque>
#include <stdexcept>
#include <vector>

namespace support {

// Test stand-in: answers from a script, one answer per prompt, and keeps what each prompt asked.
class ScriptedOpenPathPrompt final : public platform::OpenPathPrompt {
public:
    // folder is true for askFolder, whose filter is left empty.
    struct Asked {
        bool folder;
        QString title;
        QString filter;
    };

    // Answers are queued in order, and each prompt takes the oldest.
    void willAccept(QString path) { answers_.emplace_back(std::move(path)); }
    void willCancel() { answers_.emplace_back(std::nullopt); }

    std::optional<QString> askFile(const QString& title, const QString& filter) override
    {
        // The prompt is recorded before an answer is taken, so one shown beyond the script still
        // appears in asked().
        asked_.push_back({false, title, filter});
        return next();
    }
    std::optional<QString> askFolder(const QString& title) override
    {
        asked_.push_back({true, title, {}});
        return next();
    }

    const std::vector<Asked>& asked() const { return asked_; }

private:
    // Throws once the script runs out, so an extra prompt fails the test instead of getting an
    // invented answer.
    std::optional<QString> next()
    {
        if (answers_.empty())
            throw std::logic_error("open prompt shown more often than scripted");
        std::optional<QString> answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }

    std::deque<std::optional<QString>> answers_;
    std::vector<Asked> asked_;
};

} // namespace support
