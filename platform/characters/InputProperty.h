#pragma once
// What every input slot of a unit shares, whatever its kind: it wraps one source (none allowed:
// then the slot reads nothing and fires nothing) and forwards the owner's start-up, per-frame,
// disable and dispose calls to it. In a scene file the source stands in the slot's place:
// "jumpInput": {"type": "...", ...}. The button, float and vector slots add what is particular
// to their kind of source.

#include <memory>

#include "tovra/platform/characters/InputContext.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace characters {

template <class SourceBase>
class InputProperty {
public:
    InputProperty() = default;
    explicit InputProperty(std::unique_ptr<SourceBase> source) : m_Source(std::move(source)) {}

    SourceBase* Source() const { return m_Source.get(); }
    void SetSource(std::unique_ptr<SourceBase> source) { m_Source = std::move(source); }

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

    void DescribeSettings(engine::SettingsVisitor& settings) { settings(nullptr, m_Source); }

protected:
    std::unique_ptr<SourceBase> m_Source;
};

}  // namespace characters
