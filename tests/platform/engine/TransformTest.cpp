/*
 * Exercises engine::Transform through a small scene: local or world values are written on one node
 * and world values are read back from it or from a node below. Poses worked out by hand are
 * compared within a tolerance, while the setters that must not alter a rotation and the cached
 * world values are compared bit for bit. Reads placed before a write matter here, because they
 * fill the cached pose that the write must then mark as out of date. The closing random test
 * checks that caching against a plain recursive product.
 */
#include "tovra/platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "tovra/platform/engine/Log.h"
#include "tovra/platform/engine/Scene.h"

namespace {

using engine::Vector3;
namespace maths = engine::maths;

// The tolerance is absolute and applies to each component on its own, so larger numbers such as
// angles in degrees need a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Stricter than ==: 0.0 and -0.0 differ here, and two NaNs with the same bits match. It compares
// raw storage, so T must be a plain value without padding bytes.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Members are built in the order they are declared, so the scene must stay first and parent must
// come before child, which takes its address. Each test starts with one root and one child below
// it.
class TransformTest : public testing::Test {
protected:
    engine::Scene scene;
    engine::Transform& parent = scene.CreateObject("Parent").GetTransform();
    engine::Transform& child = scene.CreateObject("Child", &parent).GetTransform();
};

TEST_F(TransformTest, ChildWorldPoseComposesParentPositionRotationAndScale) {
    parent.SetLocalPosition({1, 2, 3});
    // A quarter turn about y takes +z to +x. The child's (0, 0, 1) is scaled to (0, 0, 2), turned
    // to (2, 0, 0) and moved by (1, 2, 3), which gives (3, 2, 3).
    parent.SetLocalRotation(maths::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {3, 2, 3});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // Moving the parent moves the cached child pose too.
    parent.SetLocalPosition({0, 0, 0});
    ExpectNear(child.Position(), {2, 0, 0});
}

TEST_F(TransformTest, WorldSettersWriteTheLocalValuesThatGiveThem) {
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalRotation(maths::Euler(0, 180, 0));
    child.SetPosition({5, 1, 2});
    child.SetRotation(maths::Euler(0, 90, 0));
    // The world offset from the parent is (0, 1, 2); undoing the half turn about y negates x and
    // z, hence (0, 1, -2).
    ExpectNear(child.LocalPosition(), {0, 1, -2});
    ExpectNear(child.Position(), {5, 1, 2});
    ExpectNear(child.Forward(), {1, 0, 0});
    // The parent's 180° plus a local 270° is 450°, the same heading as the 90° asked for. The
    // angle is expected as 270, not as -90.
    ExpectNear(child.LocalEulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, ValuesThatAreNotFiniteAreRefusedWithOneWarningPerTransform) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::function<void(engine::Transform&)> set;
        std::string warning;
    };
    // The warnings show the value that would have been stored, not the argument. For the
    // quaternion with w 1 and x infinite, the length is infinite and its inverse 0, so x becomes
    // infinity times 0, a nan, and the rest 0; the text lists x first and w last.
    const Case cases[] = {
        {"local position",
         [&](auto& t) {
             t.SetLocalPosition({nan, 0, 0});
         },
         "refused a position that is not finite, (nan, 0, 0)"},
        {"world position",
         [](auto& t) {
             // A world position is turned into a local one first, and infinity times the zeros in
             // that conversion spreads nan into x and z.
             t.SetPosition({0, INFINITY, 0});
         },
         "refused a position that is not finite, (nan, inf, nan)"},
        {"rotation", [](auto& t) { t.SetLocalRotation(engine::Quaternion(1, INFINITY, 0, 0)); },
         "refused a rotation that is not finite, (nan, 0, 0, 0)"},
        {"scale",
         [](auto& t) {
             t.SetLocalScale({1, 1, -INFINITY});
         },
         "refused a scale that is not finite, (1, 1, -inf)"},
        {"position and rotation",
         [&](auto& t) {
             // The position alone would be accepted; the bad rotation must refuse the whole write,
             // or the head would end up with a new position and its old rotation.
             t.SetPositionAndRotation({1, 2, 3}, engine::Quaternion(nan, 0, 0, 1));
         },
         "refused a rotation that is not finite, (nan, nan, nan, nan)"},
        {"normalized rotation",
         [](auto& t) { t.SetNormalizedLocalRotation(engine::Quaternion(1, INFINITY, 0, 0)); },
         "refused a rotation that is not finite, (nan, 0, 0, 0)"},
        {"position and normalized rotation",
         [&](auto& t) {
             t.SetLocalPositionAndNormalizedRotation({nan, 0, 0}, maths::Identity());
         },
         "refused a position that is not finite, (nan, 0, 0)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new scene for each case, because the warning is given once per transform: a head used
        // again would stay silent from the second case on.
        engine::Scene scene;
        engine::Transform& parent = scene.CreateObject("Rig").GetTransform();
        engine::Transform& head = scene.CreateObject("Head", &parent).GetTransform();
        // A pose other than the identity, so that a setter which reset the transform instead of
        // keeping its last pose would be noticed.
        head.SetLocalPosition({0, 1.7f, 0});
        head.SetLocalRotation(maths::Euler(0, 30, 0));
        const engine::Matrix4 before = head.LocalToWorld();
        engine::LogCapture log;
        test.set(head);
        // The same bad write again: it must be refused as well, but add no second line to the log.
        test.set(head);
        EXPECT_EQ(head.LocalToWorld(), before);
        EXPECT_EQ(head.LocalScale(), Vector3(1, 1, 1));
        // Comparing the whole list checks both the wording and that exactly one warning was
        // logged.
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Transform of 'Rig/Head' " + test.warning +
                                                        ", at 0 s; it keeps its last pose"});
    }
}

TEST_F(TransformTest, NormalizedRotationSettersKeepUnitRotationsBitForBit) {
    // A normalised rotation that normalising again would change in its last bits.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> component(-1, 1);
    engine::Quaternion unit;
    engine::Quaternion again;
    // Draws until a second normalising changes the bits. With a rotation that normalising leaves
    // alone, a setter that normalised needlessly would pass the checks below.
    do {
        unit = glm::normalize(engine::Quaternion(component(random), component(random),
                                                 component(random), component(random)));
        again = glm::normalize(unit);
    } while (std::memcmp(&unit, &again, sizeof(unit)) == 0);

    parent.SetLocalRotation(maths::Euler(0, 90, 0));
    child.SetLocalPosition({0, 0, 1});
    // Reading the position here fills the child's cached pose under the parent's old rotation, so
    // the later comparison fails if the normalized setter forgets to mark children.
    const Vector3 childPosition = child.Position();
    parent.SetNormalizedLocalRotation(unit);
    EXPECT_TRUE(SameBits(parent.LocalRotation(), unit));
    // The world pose below follows, as after any other write.
    EXPECT_NE(child.Position(), childPosition);
    EXPECT_EQ(child.Rotation(), glm::normalize(unit * child.LocalRotation()));

    child.SetLocalPositionAndNormalizedRotation({1, 2, 3}, unit);
    EXPECT_EQ(child.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(SameBits(child.LocalRotation(), unit));

    // A rotation that is not unit is normalised as by the other setters.
    child.SetNormalizedLocalRotation(engine::Quaternion(2, 0, 0, 0));
    // Length 2 is not unit, so (2, 0, 0, 0) is divided down to (1, 0, 0, 0), the identity; w comes
    // first in the constructor.
    EXPECT_EQ(child.LocalRotation(), maths::Identity());
    child.SetLocalPositionAndNormalizedRotation({0, 0, 0}, engine::Quaternion(0, 0, 3, 0));
    EXPECT_EQ(child.LocalRotation(), engine::Quaternion(0, 0, 1, 0));
}

TEST_F(TransformTest, DirectionMappingIgnoresPositionAndScale) {
    parent.SetLocalPosition({10, 10, 10});
    parent.SetLocalScale({3, 0.5f, 7});
    parent.SetLocalRotation(maths::Euler(0, 90, 0));
    // Only the rotation counts: with the scale the result would have length 7, and with the
    // position it would be moved by 10 on each axis.
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    // A point takes all three: z 1 is scaled by 7, turned onto x, then moved by 10, giving x = 17.
    ExpectNear(parent.TransformPoint({0, 0, 1}), {17, 10, 10});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValuesAsAsked) {
    engine::Transform& other = scene.CreateObject("Other").GetTransform();
    other.SetLocalPosition({0, 5, 0});
    child.SetLocalPosition({1, 0, 0});

    // Keeping the world place under a parent at height 5 means that the local y must become 0 - 5
    // = -5.
    child.SetParent(&other, true);
    ExpectNear(child.Position(), {1, 0, 0});
    ExpectNear(child.LocalPosition(), {1, -5, 0});

    // Keeping the local values instead: the new parent stands at the origin without rotation or
    // scale, so the world position becomes the same (1, -5, 0).
    child.SetParent(&parent, false);
    ExpectNear(child.LocalPosition(), {1, -5, 0});
    ExpectNear(child.Position(), {1, -5, 0});
    // The link has two ends; the old parent must drop the child when the new one gains it.
    EXPECT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(other.ChildCount(), 0u);

    // Parenting under a descendant would make a loop: refused.
    EXPECT_FALSE(parent.SetParent(&child));
    // The refused call must leave the existing link as it was.
    EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndRootsAreTracked) {
    engine::Transform& second = scene.CreateObject("Second", &parent).GetTransform();
    engine::Transform& third = scene.CreateObject("Third", &parent).GetTransform();
    // The fixture made its child first, so it holds index 0 and the two added here follow as 1 and
    // 2.
    EXPECT_EQ(parent.Child(0), &child);
    EXPECT_EQ(parent.Child(1), &second);
    EXPECT_EQ(third.SiblingIndex(), 2);
    EXPECT_EQ(scene.RootTransforms().size(), 1u);
    EXPECT_EQ(scene.Find("Parent/Third"), &third.GetGameObject());
    EXPECT_EQ(scene.Find("Parent/Missing"), nullptr);
    EXPECT_EQ(scene.PathOf(third.GetGameObject()), "Parent/Third");
}

// Children that stay after others were moved away or destroyed (first, middle, last) still
// follow their parent, and children taken in follow their new one.
TEST_F(TransformTest, ChildrenFollowTheirParentAfterSiblingsLeaveOrJoin) {
    engine::Transform& other = scene.CreateObject("Other").GetTransform();
    std::vector<engine::Transform*> children{&child};
    for (int i = 0; i < 4; ++i) {
        children.push_back(&scene.CreateObject("Sibling", &parent).GetTransform());
    }
    for (engine::Transform* each : children) {
        (void)each->Position();  // worked out, so that a move must mark it
    }
    // Takes out the middle, first and last of five, leaving the old indices 1 and 3. Entries 0 and
    // 4 point to destroyed objects afterwards and must not be used again.
    children[2]->SetParent(&other, false);
    scene.DestroyImmediate(children[0]->GetGameObject());
    scene.DestroyImmediate(children[4]->GetGameObject());
    engine::Transform& joined = scene.CreateObject("Joined", &parent).GetTransform();
    (void)joined.Position();
    ASSERT_EQ(parent.ChildCount(), 3u);
    EXPECT_EQ(parent.Child(0), children[1]);
    EXPECT_EQ(parent.Child(1), children[3]);
    EXPECT_EQ(parent.Child(2), &joined);
    parent.SetLocalPosition({0, 5, 0});
    other.SetLocalPosition({7, 0, 0});
    // These three have a local position of zero, so each must stand exactly where the parent was
    // moved to.
    for (engine::Transform* each : {children[1], children[3], &joined}) {
        ExpectNear(each->Position(), {0, 5, 0});
    }
    ExpectNear(children[2]->Position(), {7, 0, 0});
}

TEST_F(TransformTest, RotateAroundKeepsThePivotFixedAndTurnsOrientation) {
    child.SetParent(nullptr);
    child.SetPosition({0, 0, 0});
    Vector3 pivot{0, 0, 1};
    child.RotateAround(pivot, maths::kUp, 90);
    // The offset from the pivot is (0, 0, -1); a quarter turn about up makes it (-1, 0, 0), and
    // adding the pivot gives (-1, 0, 1).
    ExpectNear(child.Position(), {-1, 0, 1});
    ExpectNear(child.Forward(), {1, 0, 0});
    EXPECT_NEAR(glm::distance(child.Position(), pivot), 1.0f, 1e-5f);
}

TEST_F(TransformTest, ChangeStampGrowsWhenAnAncestorMoves) {
    auto before = child.WorldChangeStamp();
    parent.SetLocalPosition({0, 1, 0});
    // Only the parent was written, and the child has not been read since, so the stamp must notice
    // changes above without a pose being worked out.
    EXPECT_GT(child.WorldChangeStamp(), before);
    auto afterParent = child.WorldChangeStamp();
    (void)child.Position();  // reading changes nothing
    EXPECT_EQ(child.WorldChangeStamp(), afterParent);
}

// The world pose as the engine first formed it: the whole matrix chain, product by product.
struct ReferencePose {
    engine::Matrix4 matrix;
    // Multiplied up apart from the matrix, so that scale in the chain does not enter it.
    engine::Quaternion rotation;
};

// Recurses to the root, then multiplies downwards. The grouping, parent matrix times finished
// local matrix, must stay as it is: floating-point products grouped in another way can differ in
// their last bits. A root's rotation is returned as stored, without another normalising.
ReferencePose Reference(const engine::Transform& node) {
    engine::Matrix4 local = glm::translate(engine::Matrix4(1.0f), node.LocalPosition()) *
                            glm::mat4_cast(node.LocalRotation()) *
                            glm::scale(engine::Matrix4(1.0f), node.LocalScale());
    if (node.Parent() == nullptr) {
        return {local, node.LocalRotation()};
    }
    ReferencePose parent = Reference(*node.Parent());
    return {parent.matrix * local, glm::normalize(parent.rotation * node.LocalRotation())};
}

// Whatever is asked first (one value, or rotation and matrix in one walk), and however parts of
// a chain move in between, world values are those of the full products, bit for bit.
TEST(TransformBits, WorldValuesHaveTheBitsOfTheWholeMatrixChain) {
    engine::Scene scene;
    std::vector<engine::Transform*> chain;
    for (int i = 0; i < 6; ++i) {
        chain.push_back(&scene.CreateObject("Node", i > 0 ? chain.back() : nullptr).GetTransform());
    }
    // Hangs below the third node, so a write at or above that node has two lines of descendants to
    // mark.
    chain.push_back(&scene.CreateObject("Branch", chain[2]).GetTransform());
    std::mt19937 random(11);
    auto value = [&] {
        // One draw in three comes from this list. Zeros of both signs and ones meet the cases
        // where a shortened product could give another sign of zero than the full one.
        const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.25f};
        return random() % 3 == 0 ? special[random() % 5]
                                 : std::uniform_real_distribution<float>(-2, 2)(random);
    };
    for (int round = 0; round < 20000; ++round) {
        engine::Transform& node = *chain[random() % chain.size()];
        // Three of the seven choices write and four read. Nothing is reset between rounds, so a
        // read meets whatever mix of fresh and outdated poses the earlier rounds left along the
        // chain.
        switch (random() % 7) {
            case 0:
                node.SetLocalPosition({value(), value(), value()});
                break;
            case 1:
                node.SetLocalRotation(engine::Quaternion(value(), value(), value(), value()));
                break;
            case 2:
                node.SetLocalScale({value(), value(), value()});
                break;
            case 3:
                // Column 3 of the matrix holds the translation. ASSERT ends the test at the first
                // mismatch.
                ASSERT_TRUE(SameBits(node.Position(), Vector3(Reference(node).matrix[3])));
                break;
            case 4:
                ASSERT_TRUE(SameBits(node.Rotation(), Reference(node).rotation));
                break;
            case 5:
                ASSERT_TRUE(SameBits(node.LocalToWorld(), Reference(node).matrix));
                break;
            default:
                // Brings rotation and matrix up to date together, the other way to fill the cache;
                // the two reads after it must agree with the single reads above.
                node.UpdateWorld();
                ASSERT_TRUE(SameBits(node.Rotation(), Reference(node).rotation));
                ASSERT_TRUE(SameBits(node.LocalToWorld(), Reference(node).matrix));
                break;
        }
    }
}

}  // namespace
