#pragma once
// Bullet's hashed pair cache, made to hand the touching pairs to the narrowphase in an order
// fixed by the proxies' ids, with a sort buffer kept between steps. Bullet's own deterministic
// order sorts into a fresh heap array every step, which the physics step must not do. Private
// to the physics layer; the physics world gives it to its broadphase.

#include <btBulletCollisionCommon.h>

#include <utility>
#include <vector>

namespace physics::detail {

class DeterministicPairCache : public btHashedOverlappingPairCache {
public:
    DeterministicPairCache();

    void processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher,
                                    const btDispatcherInfo& dispatchInfo) override;
    using btHashedOverlappingPairCache::processAllOverlappingPairs;

private:
    struct Entry {
        int first;
        int second;
        int index;
    };
    std::vector<Entry> order_;
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> removals_;
};

}  // namespace physics::detail
