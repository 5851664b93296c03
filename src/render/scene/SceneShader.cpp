/*
 * Holds the GLSL ES 3.00 text that places, bends, tints and shades the scene's geometry. A vertex
 * first fetches the seven texels of its copy, then is posed, hidden, pushed out or shrunk as uMode
 * asks, and last goes through the instance's three matrix rows and uViewProjection. Its colour,
 * normal and dot coordinate pass to the fragment program, which drops the gaps of dotted surfaces
 * and applies the light. The two texts are linked as a pair, so a change to an out variable in the
 * first needs the same change to the in variable of the second.
 */
#include "render/scene/SceneShader.h"

namespace render {

// The #version line must open the string, with not even a newline before it. Instance 130 is read
// from column (130 % 64) * 7 = 14 of row 2, so 64 and 7 must stay equal to the header's constants.
// Part 43 splits into item 5 and limb 3; a vertex whose item bit is clear moves to (2, 2, 2, 1),
// outside the clip volume, and its triangle vanishes. For figures iParams holds pose, phase, idle
// and mask; for bars x is the fill, so at 0.5 an x of 0 to 1 spans -0.48 to 0.
const char* const kSceneVertexShader = R"(#version 300 es
precision highp float;
precision highp int;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec2 aSlotPart;
// Which copy of the mesh in its repeated buffer the vertex belongs to.
layout(location = 5) in float aCopy;

uniform highp sampler2D uInstances;
uniform int uFirst;
// The copy's Instance (see Instance.h), read at the start of main.
vec4 iRow0, iRow1, iRow2, iColor0, iColor1, iColor2, iParams;

uniform mat4 uViewProjection;
uniform int uMode;
// Mode 3 draws a posed figure's hull pushed out along its normals in one flat colour: seen
// from behind (front faces culled) it rings the figure, so it stands out from any ground.
uniform float uPush;
uniform vec4 uOutlineColor;

out vec4 vColor;
out vec3 vNormal;
out vec2 vUv;

// Turns p about the pivot: x about the x axis (a swing forward for x > 0), y about the
// vertical, z about the z axis (arms raised out to the side).
vec3 Bend(vec3 p, vec3 pivot, vec3 angles, inout vec3 n) {
    vec3 q = p - pivot;
    float cx = cos(angles.x), sx = sin(angles.x);
    q = vec3(q.x, q.y * cx + q.z * sx, q.z * cx - q.y * sx);
    n = vec3(n.x, n.y * cx + n.z * sx, n.z * cx - n.y * sx);
    float cz = cos(angles.z), sz = sin(angles.z);
    q = vec3(q.x * cz - q.y * sz, q.x * sz + q.y * cz, q.z);
    n = vec3(n.x * cz - n.y * sz, n.x * sz + n.y * cz, n.z);
    float cy = cos(angles.y), sy = sin(angles.y);
    q = vec3(q.x * cy + q.z * sy, q.y, q.z * cy - q.x * sy);
    n = vec3(n.x * cy + n.z * sy, n.y, n.z * cy - n.x * sy);
    return q + pivot;
}

void Pose(inout vec3 p, inout vec3 n, int limb, int pose, float phase, float idle) {
    float swing = 0.0;
    vec3 a = vec3(0.0);
    vec3 pivot = vec3(0.0);
    float lift = 0.0;
    float side = (limb == 2 || limb == 4) ? -1.0 : 1.0;
    if (limb == 1) pivot = vec3(0.0, 1.34, 0.0);
    if (limb == 2 || limb == 3) pivot = vec3(0.235 * side, 1.27, 0.0);
    if (limb == 4 || limb == 5) pivot = vec3(0.095 * side, 0.72, 0.0);
    if (pose == 1) {
        float s = sin(phase * 11.0);
        if (limb == 4 || limb == 5) a.x = 0.75 * s * side;
        if (limb == 2) a.x = 0.8 * s;
        // The gun hand stays up, aimed ahead.
        if (limb == 3) a.x = 1.25 + 0.12 * s;
        lift = 0.06 * abs(cos(phase * 11.0));
    } else if (pose == 2) {
        if (limb == 1) a.y = 0.8 * sin(phase * 2.2);
        if (limb == 3) a.x = 0.9;
    } else if (pose == 3) {
        float hop = abs(sin(phase * 6.0));
        lift = 0.3 * hop;
        if (limb == 2 || limb == 3) a.z = side * (2.5 + 0.3 * hop);
        if (limb == 4 || limb == 5) a.x = -0.25 * hop * side;
    } else {
        float breathe = sin(phase * (1.6 + 0.4 * idle));
        if (limb == 2 || limb == 3) a.z = side * (0.08 + 0.05 * idle) * (1.0 + breathe);
        if (limb == 3) a.x = 0.2 * idle;
        if (limb == 1) a.y = 0.15 * idle * sin(phase * 0.9);
    }
    if (limb != 0) p = Bend(p, pivot, a, n);
    p.y += lift;
}

void ReadInstance() {
    const int kPerRow = 64;
    int instance = uFirst + int(aCopy + 0.5);
    ivec2 at = ivec2((instance % kPerRow) * 7, instance / kPerRow);
    iRow0 = texelFetch(uInstances, at, 0);
    iRow1 = texelFetch(uInstances, at + ivec2(1, 0), 0);
    iRow2 = texelFetch(uInstances, at + ivec2(2, 0), 0);
    iColor0 = texelFetch(uInstances, at + ivec2(3, 0), 0);
    iColor1 = texelFetch(uInstances, at + ivec2(4, 0), 0);
    iColor2 = texelFetch(uInstances, at + ivec2(5, 0), 0);
    iParams = texelFetch(uInstances, at + ivec2(6, 0), 0);
}

void main() {
    ReadInstance();
    vec3 p = aPosition;
    vec3 n = aNormal;
    int part = int(aSlotPart.y + 0.5);
    if (uMode == 1 || uMode == 3) {
        int item = part / 8;
        int mask = int(iParams.w + 0.5);
        if ((mask & (1 << item)) == 0) {
            gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
            vColor = vec4(0.0);
            vNormal = vec3(0.0, 1.0, 0.0);
            vUv = vec2(0.0);
            return;
        }
        Pose(p, n, part - item * 8, int(iParams.x + 0.5), iParams.y, iParams.z);
        // The shadow on the ground keeps no ring.
        if (uMode == 3 && aPosition.y > 0.02) p += normalize(n) * uPush;
    } else if (uMode == 2 && part == 1) {
        p.x = -0.48 + p.x * 0.96 * iParams.x;
    }
    vec3 world = vec3(dot(iRow0, vec4(p, 1.0)), dot(iRow1, vec4(p, 1.0)), dot(iRow2, vec4(p, 1.0)));
    vNormal = vec3(dot(iRow0.xyz, n), dot(iRow1.xyz, n), dot(iRow2.xyz, n));
    int slot = int(aSlotPart.x + 0.5);
    vec4 tint = slot == 0 ? iColor0 : slot == 1 ? iColor1 : slot == 2 ? iColor2 : vec4(1.0);
    vColor = uMode == 3 ? uOutlineColor : aColor * tint;
    vUv = vec2(aUv.x, iParams.z);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// With uDots above zero, each period of the dot coordinate keeps its first 55 percent and discards
// the rest; the instance's iParams.z slides the pattern along. Given a light direction of unit
// length, a face pointing up gets 0.7 + 0.3 = 1.0, an upright side facing the light 0.86, the
// opposite side 0.54, and nothing falls below 0.38. A nonzero uUnlit skips this, which the outline
// mode needs if its colour is to stay flat. Alpha is written as 1 whatever the tint holds.
const char* const kSceneFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec3 vNormal;
in vec2 vUv;
uniform int uUnlit;
uniform float uDots;
uniform vec2 uLightSide;
out vec4 fragColor;

void main() {
    if (uDots > 0.0 && fract(vUv.x * uDots - vUv.y) > 0.55) discard;
    float shade = 1.0;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        // A sun high overhead: faces pointing straight up show their colour exactly as
        // content gives it, sides fall off softly towards the shadowed flank.
        shade = clamp(0.7 + 0.3 * n.y + 0.16 * dot(n.xz, uLightSide), 0.38, 1.0);
    }
    fragColor = vec4(vColor.rgb * shade, 1.0);
}
)";

}  // namespace render
