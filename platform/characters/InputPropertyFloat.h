#pragma once
// A unit's float input slot: wraps one float source, forwards start-up, per-frame and dispose
// calls and reads (0 without a source). In a scene file the source stands in the slot's place.

#include <memory>

#include "tovra/platform/characters/InputValueFloatBase.h"

namespace characters {

class InputPropertyFloat {
public:
    InputPropertyFloat() = default;
    explicit InputPropertyFloat(std::unique_ptr<InputValueFloatBase> source)
        : m_Source(std::move(source)) {}

    InputValueFloatBase* Source() const { return m_Source.get(); }
    void SetSource(std::unique_ptr<InputValueFloatBase> source) { m_Source = std::move(source); }

    void OnStartup(const InputContext& context) {
        if (m_Source) {
            m_Source->OnStartup(context);
        }
    }
    void OnUpdate() {
        if (m_Source) {
            m_Source->OnUpdate();
        }
    }
    void OnDisable() {
        if (m_Source) {
            m_Source->OnDisable();
        }
    }
    void OnDispose() {
        if (m_Source) {
            m_Source->OnDispose();
        }
    }
    float Read() { return m_Source ? m_Source->Read() : 0.0f; }

    void DescribeSettings(engine::SettingsVisitor& settings);

private:
    std::unique_ptr<InputValueFloatBase> m_Source;
};

}  // namespace characters
