#pragma once
// Writes a run's replay tracks as replay.glb: a standard glTF 2.0 binary (through tinygltf) with
// one node per track node (same index, same parent, named by its object path, its role in the
// extras as {"tovra": {"role": ..., "detail": ...}}), a mesh for each node's shape, and one
// animation "Run" sampled at every frame: frame i at time (i + 1) / rate, as in trace.csv.
// Channels that never change are left out (the node keeps that pose); rotations are stored as
// normalised 16-bit integers (under 0.1 mm at an arm's length), capsule growth as a morph weight.
// glTF is right-handed: the engine's x (right) is written as -x, so the world is not mirrored in
// glTF viewers. The player model's skinned meshes (an imported avatar's body) come after the track
// nodes, each a node (role "avatar") with its mesh and a skin whose joints are the bones' nodes,
// with its blend-shape weights animated when they change.

#include <string>
#include <string_view>

#include "sim/ReplayTracks.h"

namespace sim {

class ReplayGltfWriter {
public:
    // The .glb bytes; empty, with the reason in `error`, when tinygltf could not write them.
    static std::string Write(const ReplayTracks& tracks, double rate, std::string_view title,
                             std::string& error);
};

}  // namespace sim
