// The game's 20 x 20 grid of pointy-topped cells, as the level sees it from above: x east,
// z north (the template's local xz plane, which is also world xz because the fit is folded
// into the outline).
import { pointInRing, segmentDistanceSq, bbox } from './geometry.mjs';

export const COLUMNS = 20;
export const ROWS = 20;
export const INNER_RADIUS = 1.5155444;
export const OUTER_RADIUS = 1.75;
export const CELL_STEP_X = 3.0310888;
export const ROW_STEP_Z = 2.625;
// Radius of the cell's trigger cylinder: what a falling shape has to touch.
export const TRIGGER_RADIUS = 1.5;
// A cell whose circle is this close to just touching or just missing a shape is treated
// as a failure: float rounding in the game's physics could decide it either way.
export const CONTACT_MARGIN = 0.05;

export function cellIndex(x, z) {
    return z * COLUMNS + x;
}

export function cellCentre(x, z) {
    return [(x + z * 0.5 - Math.floor(z / 2)) * CELL_STEP_X, z * ROW_STEP_Z];
}

export const CENTRES = (() => {
    const c = [];
    for (let z = 0; z < ROWS; z++) for (let x = 0; x < COLUMNS; x++) c.push(cellCentre(x, z));
    return c;
})();

// Outline extents that keep every part of a shape over some cell's trigger: the grid's
// outermost centres widened by the trigger radius, less a small margin.
export const GRID_RECT = (() => {
    const b = bbox(CENTRES);
    const m = TRIGGER_RADIUS - 0.1;
    return { minX: b.minX - m, minZ: b.minY - m, maxX: b.maxX + m, maxZ: b.maxY + m };
})();

export function neighbours(index) {
    const x = index % COLUMNS;
    const z = Math.floor(index / COLUMNS);
    const out = [];
    const add = (cx, cz) => {
        if (cx >= 0 && cx < COLUMNS && cz >= 0 && cz < ROWS) out.push(cellIndex(cx, cz));
    };
    add(x - 1, z);
    add(x + 1, z);
    const [a, b] = z % 2 === 1 ? [x, x + 1] : [x - 1, x];
    for (const dz of [-1, 1]) {
        add(a, z + dz);
        add(b, z + dz);
    }
    return out;
}

export const NEIGHBOURS = CENTRES.map((_, i) => neighbours(i));

export function hasAllNeighbours(index) {
    return NEIGHBOURS[index].length === 6;
}

export function nearestCell(x, z) {
    let best = 0,
        bestD = Infinity;
    for (let i = 0; i < CENTRES.length; i++) {
        const dx = CENTRES[i][0] - x,
            dz = CENTRES[i][1] - z;
        const d = dx * dx + dz * dz;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// Cells whose trigger circle overlaps the ring: centre inside, or an edge nearer than the
// trigger radius. Also counts the cells too close to call.
export function touchedCells(ring) {
    const b = bbox(ring);
    const r = TRIGGER_RADIUS;
    const lo = (r - CONTACT_MARGIN) ** 2;
    const hi = (r + CONTACT_MARGIN) ** 2;
    const cells = [];
    let borderline = 0;
    const n = ring.length;
    for (let i = 0; i < CENTRES.length; i++) {
        const [x, z] = CENTRES[i];
        if (x < b.minX - r - 0.1 || x > b.maxX + r + 0.1 || z < b.minY - r - 0.1 || z > b.maxY + r + 0.1) continue;
        if (pointInRing(x, z, ring)) {
            cells.push(i);
            continue;
        }
        let best = Infinity;
        for (let k = 0; k < n && best >= lo; k++) {
            const p = ring[k],
                q = ring[(k + 1) % n];
            const d = segmentDistanceSq(x, z, p[0], p[1], q[0], q[1]);
            if (d < best) best = d;
        }
        if (best < hi && best >= lo) borderline++;
        if (best < r * r) cells.push(i);
    }
    return { cells, borderline };
}

// Steps between two cells on an open grid (cube distance of the axial coordinates).
export function hexDistance(a, b) {
    const ax = a % COLUMNS,
        az = Math.floor(a / COLUMNS);
    const bx = b % COLUMNS,
        bz = Math.floor(b / COLUMNS);
    const dq = ax - Math.floor(az / 2) - (bx - Math.floor(bz / 2));
    const dr = az - bz;
    return Math.max(Math.abs(dq), Math.abs(dr), Math.abs(dq + dr));
}

// Connected parts of a cell set under hex adjacency, largest first.
export function components(cellSet) {
    const seen = new Set();
    const parts = [];
    for (const start of [...cellSet].sort((a, b) => a - b)) {
        if (seen.has(start)) continue;
        const part = [start];
        seen.add(start);
        for (let k = 0; k < part.length; k++) {
            for (const nb of NEIGHBOURS[part[k]]) {
                if (cellSet.has(nb) && !seen.has(nb)) {
                    seen.add(nb);
                    part.push(nb);
                }
            }
        }
        parts.push(part);
    }
    parts.sort((a, b) => b.length - a.length || a[0] - b[0]);
    return parts;
}

// Steps from one cell to every cell of the set reachable through the set.
export function stepDistances(cellSet, from) {
    const dist = new Map([[from, 0]]);
    const queue = [from];
    for (let k = 0; k < queue.length; k++) {
        const c = queue[k];
        for (const nb of NEIGHBOURS[c]) {
            if (cellSet.has(nb) && !dist.has(nb)) {
                dist.set(nb, dist.get(c) + 1);
                queue.push(nb);
            }
        }
    }
    return dist;
}
