/*
 * Flattens a glTF scene into per-node arrays indexed by node number. Build() first records every
 * parent link, then picks the scene's roots and walks down from them, marking nodes, appending
 * them to the order and multiplying local matrices into world ones. Each local matrix is checked,
 * composed in glTF's axes and mirrored before it meets its parent's. The queries read these
 * arrays, so they mean something only after Build() has returned true; a failed Build() leaves
 * them partly filled. Subtree() relies on the parents-first order, IsAtOrBelow() on parent chains
 * that end.
 */
#include "tovra/platform/animation/GltfNodeTree.h"

#include <cmath>

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>

namespace animation {

namespace {

// The bound of 1e30 is well inside float's range of about 3.4e38, so narrowing a double that
// passed cannot turn it into infinity. An empty vector passes, which is how a property the node
// lacks gets through.
bool AllFinite(const std::vector<double>& values) {
    for (double value : values) {
        if (!std::isfinite(value) || std::abs(value) > 1e30) {
            return false;
        }
    }
    return true;
}

// The node's local matrix in glTF's axes; false with the offending property named.
bool LocalMatrix(const tinygltf::Node& node, engine::Matrix4& local, std::string& property,
                 std::string& why) {
    // All four properties are checked before use, so even with a matrix present a bad translation,
    // rotation or scale still refuses the node.
    const std::pair<const std::vector<double>*, const char*> parts[] = {
        {&node.matrix, "matrix"},
        {&node.translation, "translation"},
        {&node.rotation, "rotation"},
        {&node.scale, "scale"}};
    for (auto [values, name] : parts) {
        if (!AllFinite(*values)) {
            property = name;
            why = "holds a number that is not finite or is out of range";
            return false;
        }
    }
    // A matrix wins outright: when one is given, translation, rotation and scale take no part in
    // the result.
    if (!node.matrix.empty()) {
        if (node.matrix.size() != 16) {
            property = "matrix";
            why = fmt::format("expected 16 numbers, got {}", node.matrix.size());
            return false;
        }
        for (int i = 0; i < 16; ++i) {
            // glTF lists a matrix column by column and glm indexes the column first, so number 13
            // lands in local[3][1], the y of the translation.
            local[i / 4][i % 4] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        }
        return true;
    }
    // A property left out keeps its neutral value here, so a node with none of them gets the
    // identity matrix.
    engine::Vector3 translation(0.0f);
    engine::Quaternion rotation(1, 0, 0, 0);
    engine::Vector3 scale(1.0f);
    if (!node.translation.empty()) {
        if (node.translation.size() != 3) {
            property = "translation";
            why = fmt::format("expected 3 numbers, got {}", node.translation.size());
            return false;
        }
        translation = {node.translation[0], node.translation[1], node.translation[2]};
    }
    if (!node.rotation.empty()) {
        if (node.rotation.size() != 4) {
            property = "rotation";
            why = fmt::format("expected 4 numbers, got {}", node.rotation.size());
            return false;
        }
        // glTF stores x, y, z, w.
        rotation = engine::Quaternion(
            static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
            static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        // Written as a negated comparison so that a NaN length is refused too. The finite test is
        // needed because components up to 1e30 passed earlier, and their squares overflow a float.
        const float length = glm::length(rotation);
        if (!(length > 1e-6f) || !std::isfinite(length)) {
            property = "rotation";
            why = "is not a rotation (its length is 0)";
            return false;
        }
        // A rotation of another length would also scale the node, so (0, 0, 0, 2) is brought back
        // to (0, 0, 0, 1).
        rotation /= length;
    }
    if (!node.scale.empty()) {
        if (node.scale.size() != 3) {
            property = "scale";
            why = fmt::format("expected 3 numbers, got {}", node.scale.size());
            return false;
        }
        scale = {node.scale[0], node.scale[1], node.scale[2]};
    }
    // Applied to a point from right to left: scale, then rotate, then translate, the order glTF
    // prescribes.
    local = glm::translate(engine::Matrix4(1.0f), translation) * glm::mat4_cast(rotation) *
            glm::scale(engine::Matrix4(1.0f), scale);
    return true;
}

// The same bound as AllFinite(), here for a product: parts that each passed can still multiply out
// of range.
bool Finite(const engine::Matrix4& matrix) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (!std::isfinite(matrix[column][row]) || std::abs(matrix[column][row]) > 1e30f) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Since M · M is the identity, converting two matrices and multiplying them equals converting
// their product. That lets Build() mirror each local matrix by itself and still get correct world
// matrices. A translation of (2, 3, 4) becomes (-2, 3, 4).
engine::Matrix4 GltfNodeTree::ToEngine(const engine::Matrix4& gltf) {
    // M · A · M with M = diag(-1, 1, 1, 1): negate row 0 and column 0 (their common element
    // twice, so it keeps its sign).
    engine::Matrix4 result = gltf;
    for (int i = 0; i < 4; ++i) {
        result[i][0] = -result[i][0];
        result[0][i] = -result[0][i];
    }
    return result;
}

bool GltfNodeTree::InScene(int node) const {
    return node >= 0 && static_cast<std::size_t>(node) < inScene_.size() &&
           inScene_[static_cast<std::size_t>(node)] != 0;
}

// A node counts as below itself. A negative `node` ends the loop at once with false, but one past
// the last node is not caught, because Parent() does not check its index.
bool GltfNodeTree::IsAtOrBelow(int node, int ancestor) const {
    // Parent chains are at most as long as the scene is large: no cycles survive Build.
    for (int current = node; current >= 0; current = Parent(current)) {
        if (current == ancestor) {
            return true;
        }
    }
    return false;
}

std::vector<int> GltfNodeTree::Subtree(int ancestor) const {
    std::vector<int> nodes;
    std::vector<char> below(parents_.size(), 0);
    // One pass is enough because a parent comes before its children in order_, so its mark is
    // already set when they are reached. An ancestor outside the scene gives an empty list.
    for (int node : order_) {
        const int parent = Parent(node);
        if (node == ancestor || (parent >= 0 && below[static_cast<std::size_t>(parent)] != 0)) {
            below[static_cast<std::size_t>(node)] = 1;
            nodes.push_back(node);
        }
    }
    return nodes;
}

bool GltfNodeTree::Build(const tinygltf::Model& model, const std::string& file,
                         scenefile::LoadError& error) {
    const std::size_t count = model.nodes.size();
    // Checked before the arrays are sized; it also keeps node numbers within an int, which the
    // casts below need.
    if (count > kMaxNodes) {
        error = {file, "/nodes",
                 fmt::format("the model has {} nodes; up to {} are read", count, kMaxNodes)};
        return false;
    }
    // All arrays start afresh, so one tree can be built again for another model.
    parents_.assign(count, -1);
    inScene_.assign(count, 0);
    order_.clear();
    world_.assign(count, engine::Matrix4(1.0f));
    depth_.assign(count, 0);

    std::vector<char> isChild(count, 0);
    for (std::size_t n = 0; n < count; ++n) {
        const std::vector<int>& children = model.nodes[n].children;
        for (std::size_t c = 0; c < children.size(); ++c) {
            const int child = children[c];
            const std::string at = fmt::format("/nodes/{}/children/{}", n, c);
            if (child < 0 || static_cast<std::size_t>(child) >= count) {
                error = {file, at,
                         fmt::format("names node {}, but the file has {} nodes", child, count)};
                return false;
            }
            if (static_cast<std::size_t>(child) == n) {
                error = {file, at, "a node cannot be its own child"};
                return false;
            }
            // Catches a child claimed by two nodes and also one listed twice by the same node:
            // children [5, 5] fail at the second entry. With one parent at most, a node has a
            // single world matrix.
            if (isChild[static_cast<std::size_t>(child)] != 0) {
                error = {file, at,
                         fmt::format("node {} already has the parent {}", child,
                                     parents_[static_cast<std::size_t>(child)])};
                return false;
            }
            isChild[static_cast<std::size_t>(child)] = 1;
            parents_[static_cast<std::size_t>(child)] = static_cast<int>(n);
        }
    }

    std::vector<int> roots;
    std::string rootsAt;
    // The file's default scene is used if it exists, otherwise the first scene. A file without
    // scenes shows every node that has no parent.
    const int sceneIndex = model.defaultScene >= 0 && static_cast<std::size_t>(model.defaultScene) <
                                                          model.scenes.size()
                               ? model.defaultScene
                               : (model.scenes.empty() ? -1 : 0);
    if (sceneIndex >= 0) {
        roots = model.scenes[static_cast<std::size_t>(sceneIndex)].nodes;
        rootsAt = fmt::format("/scenes/{}/nodes", sceneIndex);
    } else {
        for (std::size_t n = 0; n < count; ++n) {
            if (isChild[n] == 0) {
                roots.push_back(static_cast<int>(n));
            }
        }
        rootsAt = "/nodes";
    }

    std::vector<int> stack;
    for (std::size_t r = 0; r < roots.size(); ++r) {
        const int root = roots[r];
        const std::string at = fmt::format("{}/{}", rootsAt, r);
        if (root < 0 || static_cast<std::size_t>(root) >= count) {
            error = {file, at,
                     fmt::format("names node {}, but the file has {} nodes", root, count)};
            return false;
        }
        // A root with a parent would be reached twice, or would lose its parent's transform,
        // depending on which walk came first.
        if (isChild[static_cast<std::size_t>(root)] != 0) {
            error = {file, at,
                     fmt::format("node {} is a root of the scene and a child of node {}", root,
                                 parents_[static_cast<std::size_t>(root)])};
            return false;
        }
        // A root is nobody's child, so finding it already in the scene means an earlier entry of
        // this list named it.
        if (inScene_[static_cast<std::size_t>(root)] != 0) {
            error = {file, at, fmt::format("node {} is listed twice", root)};
            return false;
        }
        // Depth first, parents before children, children in their order.
        stack.assign(1, root);
        while (!stack.empty()) {
            const int node = stack.back();
            stack.pop_back();
            const auto index = static_cast<std::size_t>(node);
            if (inScene_[index] != 0) {
                // Only a cycle brings a node back: every node has one parent at most.
                error = {file, fmt::format("/nodes/{}", node), "the node hierarchy has a cycle"};
                return false;
            }
            inScene_[index] = 1;
            order_.push_back(node);
            std::string property;
            std::string why;
            engine::Matrix4 local(1.0f);
            if (!LocalMatrix(model.nodes[index], local, property, why)) {
                error = {file, fmt::format("/nodes/{}/{}", node, property), why};
                return false;
            }
            const engine::Matrix4 engineLocal = ToEngine(local);
            const int parent = parents_[index];
            // The parent was popped earlier, so its world matrix and depth are already final. A
            // root starts at depth 1, so a node at depth 256 passes and its child is refused.
            world_[index] =
                parent >= 0 ? world_[static_cast<std::size_t>(parent)] * engineLocal : engineLocal;
            depth_[index] = parent >= 0 ? depth_[static_cast<std::size_t>(parent)] + 1 : 1;
            if (depth_[index] > kMaxDepth) {
                error = {file, fmt::format("/nodes/{}", node),
                         fmt::format("lies deeper than {} levels in the node hierarchy",
                                     kMaxDepth)};
                return false;
            }
            // Local matrices within bounds can still overflow down a chain: a scale of 1e20 under
            // another of 1e20 gives 1e40, which a float cannot hold.
            if (!Finite(world_[index])) {
                error = {file, fmt::format("/nodes/{}", node),
                         "its place in the model is out of range (its transforms multiply to "
                         "non-finite numbers)"};
                return false;
            }
            const std::vector<int>& children = model.nodes[index].children;
            // Pushed last to first because the stack hands back the newest entry: for children [4,
            // 7] node 4 and all below it are visited before node 7.
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                stack.push_back(*child);
            }
        }
    }
    // Nodes the scene does not show have no parent of interest.
    for (std::size_t n = 0; n < count; ++n) {
        // Nodes outside the scene may still link to each other, even in a ring that no root
        // reaches. Cutting the links makes every walk up Parent() end.
        if (inScene_[n] == 0) {
            parents_[n] = -1;
        }
    }
    return true;
}

}  // namespace animation
