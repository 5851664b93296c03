#pragma once

#include "engine/Math.h"
#include "render/scene/MeshData.h"

namespace render {

// Low-poly shapes with flat normals. Every face is wound so that it faces away from the
// point given as its inside, which keeps back-face culling right without thinking about
// vertex order at each call.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& out) : out_(out) {}

    // What the following faces are painted with.
    MeshBuilder& Paint(engine::Color color, int slot = 0, int part = 0);
    MeshBuilder& Slot(int slot);
    MeshBuilder& Part(int part);

    void Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 inside);
    // a b c d go round the quad.
    void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
              engine::Vector3 inside);
    void Box(engine::Vector3 centre, engine::Vector3 size,
             engine::Quaternion rotation = engine::Quaternion::identity());
    // An upright prism (a cylinder with `sides` facets), or a frustum or cone when the top
    // radius differs; the first corner lies at `startDegrees` from +z towards +x.
    void Prism(engine::Vector3 base, int sides, float bottomRadius, float topRadius, float height,
               float startDegrees = 0, bool caps = true);
    // A low-poly ball (an icosahedron) stretched by `size`.
    void Ball(engine::Vector3 centre, engine::Vector3 size);
    // A flat plate lying in the x-z plane, facing up.
    void Plate(engine::Vector3 centre, float width, float depth);

    // UVs of the next faces: u along the given axis over [from, to].
    void SetUvAxis(int axis, float from, float to) {
        uvAxis_ = axis;
        uvFrom_ = from;
        uvTo_ = to;
    }

private:
    void Emit(engine::Vector3 p, engine::Vector3 n);

    MeshData& out_;
    engine::Color color_ = engine::Color::white();
    int slot_ = 0;
    int part_ = 0;
    int uvAxis_ = -1;
    float uvFrom_ = 0, uvTo_ = 1;
};

}  // namespace render
