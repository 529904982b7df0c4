#pragma once
// A unit's two-component input slot: wraps one vector source, forwards start-up, per-frame and
// dispose calls and reads ((0, 0) without a source). In a scene file the source stands in the
// slot's place: "movementInput": {"type": "...", ...}.

#include <memory>

#include "tovra/platform/characters/InputValueVector2Base.h"

namespace characters {

class InputPropertyVector2 {
public:
    InputPropertyVector2() = default;
    explicit InputPropertyVector2(std::unique_ptr<InputValueVector2Base> source)
        : m_Source(std::move(source)) {}

    InputValueVector2Base* Source() const { return m_Source.get(); }
    void SetSource(std::unique_ptr<InputValueVector2Base> source) { m_Source = std::move(source); }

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
    engine::Vector2 Read() { return m_Source ? m_Source->Read() : engine::Vector2(0.0f); }

    void DescribeSettings(engine::SettingsVisitor& settings);

private:
    std::unique_ptr<InputValueVector2Base> m_Source;
};

}  // namespace characters
