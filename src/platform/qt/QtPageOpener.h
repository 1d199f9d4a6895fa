#pragma once

#include "platform/PageOpener.h"

namespace platform {

class QtPageOpener final : public PageOpener {
public:
    void open(const QString& address) override;
};

} // namespace platform
