/*
 * Gives the object a random pulse and a push at its start, then animates it each frame until a
 * timer or a ground contact destroys it.
 */
#include "game/Kuvvet.h"

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace pellora {

namespace {
constexpr float kPush = 2;  // impulse along the right axis
constexpr float kLifeSeconds = 13;
constexpr float kFactorStep = 0.1f;  // how much the swing narrows at each turn
}  // namespace

void Kuvvet::onFirstEnabled() {
    yanipSonmeHizi = random().range(0.004f, 0.006f);
    defaultmax = random().range(1.05f, 1.2f);
    defaultmin = random().range(0.8f, 0.9f);
    if (auto* body = getComponent<pl::Rigidbody>())
        body->addForce(gameObject().right() * kPush, pl::ForceMode::Impulse);
    invoke("YokEt", kLifeSeconds);
    renkKoyulty = true;
    const pl::Vec3 s = gameObject().localScale();
    m_Transparancy_y = s.y;
    defaultx = s.x;
    defaulty = s.y;
    defaultz = s.z;
}

void Kuvvet::onFrame() {
    // One turn per minute is 360 / 60 = 6 degrees per second, so the default 10 gives 60 degrees
    // per second.
    gameObject().rotate(pl::Vec3::up(), rotationsPerMinute * 6 * time().deltaTime());
    if (renkKoyulty) {
        m_Transparancy_y += yanipSonmeHizi;
        if (m_Transparancy_y >= defaulty * defaultmax) {
            // Each turn narrows the swing until the factor has crossed 1. With start height 1 and
            // factors 1.15 and 0.85, turns come near 1.15, 0.85, 1.05 and 0.95. The factors are
            // then 0.95 and 1.05, both tests hold, and the height alternates by one step.
            if (defaultmax > 1) defaultmax -= kFactorStep;
            renkKoyulty = false;
        }
    } else {
        m_Transparancy_y -= yanipSonmeHizi;
        if (m_Transparancy_y <= defaulty * defaultmin) {
            if (defaultmin < 1) defaultmin += kFactorStep;
            renkKoyulty = true;
        }
    }
    gameObject().setLocalScale({defaultx, m_Transparancy_y, defaultz});
}

void Kuvvet::onTriggerBegin(const pl::TriggerContact& contact) {
    if (contact.otherTag == "ground") YokEt();
}

void Kuvvet::YokEt() {
    engine().destroy(gameObject());
}

const pl::OperationTable& Kuvvet::operations() const {
    static const pl::OperationTable table{pl::op("YokEt", &Kuvvet::YokEt)};
    return table;
}

}  // namespace pellora
