// Plane geometry on rings given as arrays of [x, y] with no repeated closing point.

export function signedArea(ring) {
    let a = 0;
    for (let i = 0, n = ring.length; i < n; i++) {
        const p = ring[i];
        const q = ring[(i + 1) % n];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return a / 2;
}

export function counterClockwise(ring) {
    return signedArea(ring) < 0 ? ring.slice().reverse() : ring.slice();
}

export function openRing(ring) {
    const r = ring.slice();
    const a = r[0];
    const b = r[r.length - 1];
    if (r.length > 1 && a[0] === b[0] && a[1] === b[1]) r.pop();
    return r;
}

export function bbox(points) {
    let minX = Infinity,
        minY = Infinity,
        maxX = -Infinity,
        maxY = -Infinity;
    for (const [x, y] of points) {
        if (x < minX) minX = x;
        if (y < minY) minY = y;
        if (x > maxX) maxX = x;
        if (y > maxY) maxY = y;
    }
    return { minX, minY, maxX, maxY };
}

export function centroid(ring) {
    let a = 0,
        cx = 0,
        cy = 0;
    for (let i = 0, n = ring.length; i < n; i++) {
        const p = ring[i];
        const q = ring[(i + 1) % n];
        const c = p[0] * q[1] - q[0] * p[1];
        a += c;
        cx += (p[0] + q[0]) * c;
        cy += (p[1] + q[1]) * c;
    }
    return [cx / (3 * a), cy / (3 * a)];
}

export function pointInRing(x, y, ring) {
    let inside = false;
    for (let i = 0, n = ring.length, j = n - 1; i < n; j = i++) {
        const xi = ring[i][0],
            yi = ring[i][1];
        const xj = ring[j][0],
            yj = ring[j][1];
        if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

export function segmentDistanceSq(px, py, ax, ay, bx, by) {
    const dx = bx - ax,
        dy = by - ay;
    const len = dx * dx + dy * dy;
    let t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const ex = ax + t * dx - px,
        ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

export function distanceToRing(x, y, ring) {
    let best = Infinity;
    for (let i = 0, n = ring.length; i < n; i++) {
        const a = ring[i];
        const b = ring[(i + 1) % n];
        const d = segmentDistanceSq(x, y, a[0], a[1], b[0], b[1]);
        if (d < best) best = d;
    }
    return Math.sqrt(best);
}

function douglasPeucker(points, first, last, tolSq, keep) {
    let maxD = -1,
        index = -1;
    const a = points[first],
        b = points[last];
    for (let i = first + 1; i < last; i++) {
        const d = segmentDistanceSq(points[i][0], points[i][1], a[0], a[1], b[0], b[1]);
        if (d > maxD) {
            maxD = d;
            index = i;
        }
    }
    if (index >= 0 && maxD > tolSq) {
        keep[index] = true;
        douglasPeucker(points, first, index, tolSq, keep);
        douglasPeucker(points, index, last, tolSq, keep);
    }
}

// An open chain keeps both of its ends.
export function simplifyLine(points, tolerance) {
    const n = points.length;
    if (n <= 2) return points.slice();
    const keep = new Array(n).fill(false);
    keep[0] = keep[n - 1] = true;
    douglasPeucker(points, 0, n - 1, tolerance * tolerance, keep);
    return points.filter((_, i) => keep[i]);
}

// Simplifies the stretches between locked points and keeps every locked point, so a
// border shared with a neighbour survives exactly as it is.
export function simplifyBetweenLocked(ring, tolerance, locked) {
    const n = ring.length;
    const anchors = [];
    for (let i = 0; i < n; i++) if (locked(ring[i])) anchors.push(i);
    if (anchors.length === 0) return simplifyRing(ring, tolerance);
    const out = [];
    for (let a = 0; a < anchors.length; a++) {
        const start = anchors[a];
        const end = anchors[(a + 1) % anchors.length];
        const run = [];
        for (let m = start; ; m = (m + 1) % n) {
            run.push(ring[m]);
            if (run.length > 1 && m === end) break;
        }
        out.push(...simplifyLine(run, tolerance).slice(0, -1));
    }
    return out;
}

// A closed ring is split at its first point and the point farthest from it, so both halves
// are open chains and the result does not depend on where the source happened to start
// beyond that first point.
export function simplifyRing(ring, tolerance) {
    const n = ring.length;
    if (n <= 4) return ring.slice();
    let far = 1,
        farD = -1;
    for (let i = 1; i < n; i++) {
        const dx = ring[i][0] - ring[0][0],
            dy = ring[i][1] - ring[0][1];
        const d = dx * dx + dy * dy;
        if (d > farD) {
            farD = d;
            far = i;
        }
    }
    const closed = ring.concat([ring[0]]);
    const keep = new Array(n + 1).fill(false);
    keep[0] = keep[far] = keep[n] = true;
    const tolSq = tolerance * tolerance;
    douglasPeucker(closed, 0, far, tolSq, keep);
    douglasPeucker(closed, far, n, tolSq, keep);
    const out = [];
    for (let i = 0; i < n; i++) if (keep[i]) out.push(ring[i]);
    return out;
}

// Smallest tolerance (searched by doubling then bisection) that brings the ring to at most
// maxPoints; starting tolerance keeps rings that are already small untouched.
export function simplifyRingTo(ring, startTolerance, maxPoints) {
    let tol = startTolerance;
    let out = simplifyRing(ring, tol);
    if (out.length <= maxPoints) return { ring: out, tolerance: tol };
    let lo = tol,
        hi = tol;
    while (simplifyRing(ring, hi).length > maxPoints) hi *= 2;
    for (let k = 0; k < 40; k++) {
        const mid = (lo + hi) / 2;
        if (simplifyRing(ring, mid).length > maxPoints) lo = mid;
        else hi = mid;
    }
    return { ring: simplifyRing(ring, hi), tolerance: hi };
}

export function isConvex(ring) {
    let sign = 0;
    for (let i = 0, n = ring.length; i < n; i++) {
        const a = ring[i],
            b = ring[(i + 1) % n],
            c = ring[(i + 2) % n];
        const cr = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        if (Math.abs(cr) < 1e-12) continue;
        const s = Math.sign(cr);
        if (sign === 0) sign = s;
        else if (s !== sign) return false;
    }
    return true;
}

// Sutherland-Hodgman: any subject ring against a convex clip ring. Used to cut a state's
// outline by a convex feature (a lake or a coastal strip that crosses the border), which
// yields the feature's part inside the state.
export function clipByConvex(subject, clip) {
    const c = counterClockwise(clip);
    let out = subject.slice();
    for (let i = 0, n = c.length; i < n && out.length > 0; i++) {
        const a = c[i],
            b = c[(i + 1) % n];
        const side = (p) => (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);
        const input = out;
        out = [];
        for (let j = 0, m = input.length; j < m; j++) {
            const p = input[j],
                q = input[(j + 1) % m];
            const sp = side(p),
                sq = side(q);
            if (sp >= 0) out.push(p);
            if (sp >= 0 !== sq >= 0) {
                const t = sp / (sp - sq);
                out.push([p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])]);
            }
        }
    }
    return removeDuplicates(out);
}

export function removeDuplicates(ring, eps = 1e-9) {
    const out = [];
    for (const p of ring) {
        const last = out[out.length - 1];
        if (!last || Math.abs(last[0] - p[0]) > eps || Math.abs(last[1] - p[1]) > eps) out.push(p);
    }
    while (out.length > 1) {
        const a = out[0],
            b = out[out.length - 1];
        if (Math.abs(a[0] - b[0]) > eps || Math.abs(a[1] - b[1]) > eps) break;
        out.pop();
    }
    return out;
}

function segmentsCross(a, b, c, d) {
    const o = (p, q, r) => (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    const d1 = o(c, d, a),
        d2 = o(c, d, b),
        d3 = o(a, b, c),
        d4 = o(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

function chordIsClear(ring, i, j, accept) {
    const a = ring[i],
        b = ring[j];
    const n = ring.length;
    for (let k = 0; k < n; k++) {
        const k1 = (k + 1) % n;
        if (k === i || k1 === i || k === j || k1 === j) continue;
        if (segmentsCross(a, b, ring[k], ring[k1])) return false;
    }
    for (const t of [0.25, 0.5, 0.75]) {
        const p = [a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])];
        if (pointInRing(p[0], p[1], ring) || !accept(p)) return false;
    }
    return true;
}

// Closes every inlet whose mouth is narrower than maxWidth (a sound, a lagoon behind a
// barrier island, a river mouth) by a straight chord across the mouth. Such water is far
// narrower than a cell, so it changes no cell of the map, but its fjord-like fingers are
// what makes a simplified coastline cross itself. The ring must be counter-clockwise;
// `accept` can refuse a chord by any point along it (say, one inside a neighbour).
// `locked` names points that must survive (a border shared with a neighbour).
export function fillInlets(ring, maxWidth, { maxShare = 0.25, accept = () => true, locked = () => false } = {}) {
    let r = ring.slice();
    const total = Math.abs(signedArea(r));
    for (;;) {
        const n = r.length;
        let best = null;
        for (let i = 0; i < n; i++) {
            for (let k = 2; k < n - 1; k++) {
                const j = (i + k) % n;
                const dx = r[j][0] - r[i][0],
                    dy = r[j][1] - r[i][1];
                if (dx * dx + dy * dy > maxWidth * maxWidth) continue;
                const loop = [];
                for (let m = 0; m <= k; m++) loop.push(r[(i + m) % n]);
                const area = signedArea(loop);
                // Water lies outside a counter-clockwise ring, so an inlet's loop turns the
                // other way; a loop turning with the ring is a headland and is kept.
                if (area >= 0 || -area > maxShare * total) continue;
                if (best && k <= best.k) continue;
                let skipsLocked = false;
                for (let m = 1; m < k && !skipsLocked; m++) skipsLocked = locked(r[(i + m) % n]);
                if (skipsLocked || !chordIsClear(r, i, j, accept)) continue;
                best = { i, k };
            }
        }
        if (!best) return r;
        const keep = [];
        for (let m = 0; m < n; m++) {
            const offset = (m - best.i + n) % n;
            if (offset === 0 || offset >= best.k) keep.push(r[m]);
        }
        r = keep;
    }
}

export function isSimple(ring) {
    const n = ring.length;
    for (let i = 0; i < n; i++) {
        const a = ring[i],
            b = ring[(i + 1) % n];
        for (let j = i + 2; j < n; j++) {
            if (i === 0 && j === n - 1) continue;
            if (segmentsCross(a, b, ring[j], ring[(j + 1) % n])) return false;
        }
    }
    return true;
}

// Point of the ring farthest from its boundary, by successive grid refinement: a good,
// deterministic place for a label or an icon even in a concave shape.
export function interiorPoint(ring) {
    const b = bbox(ring);
    let step = Math.max(b.maxX - b.minX, b.maxY - b.minY) / 40;
    let best = null,
        bestD = -1;
    const consider = (x, y) => {
        if (!pointInRing(x, y, ring)) return;
        const d = distanceToRing(x, y, ring);
        if (d > bestD) {
            bestD = d;
            best = [x, y];
        }
    };
    for (let x = b.minX + step / 2; x < b.maxX; x += step)
        for (let y = b.minY + step / 2; y < b.maxY; y += step) consider(x, y);
    for (let round = 0; round < 6 && best; round++) {
        const [cx, cy] = best;
        step /= 4;
        for (let i = -4; i <= 4; i++) for (let j = -4; j <= 4; j++) consider(cx + i * step, cy + j * step);
    }
    return { point: best, distance: bestD };
}

export function transformRing(ring, fn) {
    return ring.map((p) => fn(p));
}

export function round(v, digits = 3) {
    const f = 10 ** digits;
    const r = Math.round(v * f) / f;
    return r === 0 ? 0 : r;
}

export function roundRing(ring, digits = 3) {
    return removeDuplicates(
        ring.map(([x, y]) => [round(x, digits), round(y, digits)]),
        0,
    );
}
