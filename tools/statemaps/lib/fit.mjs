// Places a state's outline on the grid: rotate, scale uniformly, optionally stretch one grid
// axis, then shift. Search for the placement that gives the most map cells.
import { centroid, bbox, roundRing } from './geometry.mjs';
import { GRID_RECT, touchedCells } from './hexgrid.mjs';

export const MAX_STRETCH = 1.2;
const STRETCHES = [
    [1, 1],
    [1.05, 1],
    [1.1, 1],
    [1.15, 1],
    [1.2, 1],
    [1, 1.05],
    [1, 1.1],
    [1, 1.15],
    [1, 1.2],
];

// local = stretch * scale * rotate(p - pivot) + offset. The angle turns the map counter-
// clockwise as seen from above (x east to the right, z north up).
export function makeTransform({ pivot, rotationDegrees, scale, stretch, offset }) {
    const t = (rotationDegrees * Math.PI) / 180;
    const c = Math.cos(t),
        s = Math.sin(t);
    const forward = ([x, z]) => {
        const dx = x - pivot[0],
            dz = z - pivot[1];
        return [stretch[0] * scale * (c * dx - s * dz) + offset[0], stretch[1] * scale * (s * dx + c * dz) + offset[1]];
    };
    const inverse = ([x, z]) => {
        const ux = (x - offset[0]) / (stretch[0] * scale),
            uz = (z - offset[1]) / (stretch[1] * scale);
        return [c * ux + s * uz + pivot[0], -s * ux + c * uz + pivot[1]];
    };
    return { forward, inverse };
}

function candidatePlacements(geoRing, pivot, rotationDegrees, stretch) {
    const unit = makeTransform({ pivot, rotationDegrees, scale: 1, stretch, offset: [0, 0] });
    const b = bbox(geoRing.map(unit.forward));
    const w = GRID_RECT.maxX - GRID_RECT.minX,
        h = GRID_RECT.maxZ - GRID_RECT.minZ;
    const scale = Math.min(w / (b.maxX - b.minX), h / (b.maxY - b.minY));
    const slackX = w - scale * (b.maxX - b.minX),
        slackZ = h - scale * (b.maxY - b.minY);
    const fractions = Math.max(slackX, slackZ) > 1 ? [0.5, 0.25, 0.75, 0, 1] : [0.5];
    // The outline is scaled back a hair from touching the rectangle so that rounding its
    // points can never push one outside.
    const fitScale = scale * 0.999;
    return fractions.map((f) => {
        const ox = GRID_RECT.minX - fitScale * b.minX + (w - fitScale * (b.maxX - b.minX)) * (slackX > 1 ? f : 0.5);
        const oz = GRID_RECT.minZ - fitScale * b.minY + (h - fitScale * (b.maxY - b.minY)) * (slackZ > 1 ? f : 0.5);
        return { pivot, rotationDegrees, scale: fitScale, stretch, offset: [ox, oz] };
    });
}

export function placeRing(geoRing, params) {
    return roundRing(geoRing.map(makeTransform(params).forward));
}

// Every whole degree within maxTurn of `north` (the turn that puts the state's own meridian
// straight up) and every allowed stretch; among placements without a too-close-to-call
// cell, the most map cells wins. Each degree away from north and each bit of stretch costs
// a small share of the count, so of two nearly equal fits the more upright, less distorted
// one is kept.
export function searchFit(geoRing, { north = 0, maxTurn = 180, turnCost = 0.002, stretchCost = 0.1 } = {}) {
    const pivot = centroid(geoRing);
    let best = null;
    for (let deg = -180; deg < 180; deg++) {
        const away = Math.abs(((deg - north + 540) % 360) - 180);
        if (away > maxTurn) continue;
        for (const stretch of STRETCHES) {
            for (const params of candidatePlacements(geoRing, pivot, deg, stretch)) {
                const ring = placeRing(geoRing, params);
                const { cells, borderline } = touchedCells(ring);
                if (borderline > 0) continue;
                const stretchAmount = Math.max(...stretch) - 1;
                const score = cells.length * (1 - turnCost * away - stretchCost * stretchAmount);
                if (!best || score > best.score + 1e-9) best = { score, params, ring, mapCells: cells.length, away };
            }
        }
    }
    return best;
}
