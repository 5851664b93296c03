// Builds content/states/XX.json for the fifteen campaign states and content/campaign_map.json
// from the Census state boundaries that us-atlas ships, checks every map against the rules a
// level needs, and draws previews into build/statemaps-preview/. Exits non-zero on any failure.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { feature } from 'topojson-client';
import { geoAlbersUsa } from 'd3-geo';

import * as G from './lib/geometry.mjs';
import * as H from './lib/hexgrid.mjs';
import { searchFit, makeTransform, MAX_STRETCH } from './lib/fit.mjs';
import { renderState, renderCampaign, montage } from './lib/preview.mjs';
import { formatJson } from './lib/jsonout.mjs';
import { PLAYABLE, CONTIGUOUS } from './features.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '../..');
const STATES_DIR = path.join(ROOT, 'content/states');
const CAMPAIGN_FILE = path.join(ROOT, 'content/campaign_map.json');
const PREVIEW_DIR = path.join(ROOT, 'build/statemaps-preview');
const require = createRequire(import.meta.url);
const ATLAS_DIR = path.dirname(require.resolve('us-atlas/package.json'));

// The date the pinned data and this tool's output were fixed; kept constant so a re-run
// gives byte-identical files.
const GENERATED_ON = '2026-12-23';

// The state prism starts above the cells and ends below them: from world y 4..6 down to
// -12..-10, passing through the cells' -0.5..0.5 on the way.
const STATE_Y = 6;
const PRISM_Y_MIN = -2;
const PRISM_Y_MAX = 0;
const DESCENT_END_Y = -10;
const CELL_HALF_HEIGHT = 0.5;

const MIN_MAP_CELLS = 130;
const BLOCK_SHARE = [0.05, 0.15];
const BLOCK_POINTS = [4, 12];
const OUTLINE_MAX_POINTS = 100;
// In projected pixels of the 975 x 610 frame; about 0.04 to 0.08 grid units once placed.
const OUTLINE_TOLERANCE = 0.15;
// A state whose outline is this much longer than wide may be turned freely to fit; the
// others stay within a small turn of north-up.
const LONG_STATE_ASPECT = 1.45;
const UPRIGHT_MAX_TURN = 15;
// Share of the map cells a placement gives up per degree away from north: an upright state
// tilts only for a clear gain, a long one lies down when that fills the grid much better.
const UPRIGHT_TURN_COST = 0.005;
const LONG_TURN_COST = 0.002;
// Inlets narrower than this (projected px; 0.7 to 1.6 grid units once placed, half a cell at
// most) are closed before simplifying; they decide no cell.
const INLET_WIDTH = 3;

const CAMPAIGN_SCALE = 0.14;
const CAMPAIGN_BORDER_TOLERANCE = 1.2;
const CAMPAIGN_COAST_TOLERANCE = 1.2;
const CAMPAIGN_MAX_POINTS = 80;

const projection = geoAlbersUsa().scale(1300).translate([487.5, 305]);

const failures = [];
function fail(code, message) {
    failures.push(`${code}: ${message}`);
}

// Projected pixels have y pointing south; the grid's z points north.
const pixelToPlane = ([px, py]) => [px, -py];

function projectLonLat(lonLat) {
    const p = projection(lonLat);
    if (!p) throw new Error(`no projection for ${lonLat}`);
    return pixelToPlane(p);
}

function readJson(file) {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
}

function largestRing(geometry) {
    const polygons = geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.coordinates;
    let best = null,
        bestArea = 0;
    for (const polygon of polygons) {
        const ring = G.openRing(polygon[0]);
        const area = Math.abs(G.signedArea(ring));
        if (area > bestArea) {
            bestArea = area;
            best = ring;
        }
    }
    return best;
}

// The features are placed with d3's projection while the outlines come pre-projected; both
// must agree or every lake and city would drift. The unprojected copy of the same boundaries
// in the package, projected here, has to land on the pre-projected one.
function checkProjection(albers, plain) {
    for (const def of PLAYABLE) {
        const a = G.bbox(largestRing(albers.get(def.fips).geometry));
        const b = G.bbox(largestRing(plain.get(def.fips).geometry).map((ll) => projection(ll)));
        const err = Math.max(
            Math.abs(a.minX - b.minX),
            Math.abs(a.minY - b.minY),
            Math.abs(a.maxX - b.maxX),
            Math.abs(a.maxY - b.maxY),
        );
        if (err > 0.25) fail(def.code, `projected boundary differs from states-albers-10m by ${err.toFixed(2)} px`);
    }
}

// A short stretch of the meridian through a point of the projected plane: the direction
// Albers bends true north into there.
function localMeridian(planePoint) {
    const [lon, lat] = projection.invert([planePoint[0], -planePoint[1]]);
    return { from: projectLonLat([lon, lat - 0.25]), to: projectLonLat([lon, lat + 0.25]) };
}

function regularPolygon(centre, radius, sides = 8) {
    const ring = [];
    for (let k = 0; k < sides; k++) {
        const a = ((k + 0.5) * 2 * Math.PI) / sides;
        ring.push([centre[0] + radius * Math.cos(a), centre[1] + radius * Math.sin(a)]);
    }
    return ring;
}

function scaleAbout(ring, factor) {
    const [cx, cz] = G.centroid(ring);
    return ring.map(([x, z]) => [cx + (x - cx) * factor, cz + (z - cz) * factor]);
}

function finishBlockRing(ring) {
    let r = G.counterClockwise(G.removeDuplicates(ring));
    r = G.simplifyRingTo(r, 0.05, BLOCK_POINTS[1]).ring;
    while (r.length < BLOCK_POINTS[0]) {
        let longest = 0,
            len = -1;
        for (let i = 0; i < r.length; i++) {
            const a = r[i],
                b = r[(i + 1) % r.length];
            const l = Math.hypot(b[0] - a[0], b[1] - a[1]);
            if (l > len) {
                len = l;
                longest = i;
            }
        }
        const a = r[longest],
            b = r[(longest + 1) % r.length];
        r.splice(longest + 1, 0, [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2]);
    }
    return G.roundRing(r);
}

function buildBlock(code, def, transform, outline) {
    let ring;
    if (def.at) ring = regularPolygon(transform.forward(projectLonLat(def.at)), def.radius);
    else ring = G.counterClockwise(def.poly.map((ll) => transform.forward(projectLonLat(ll))));
    if (def.clip) {
        if (!G.isConvex(ring)) {
            fail(code, `block "${def.name}" is marked clip but its outline is not convex`);
            return null;
        }
        ring = G.clipByConvex(outline, ring);
        if (ring.length < 3) {
            fail(code, `block "${def.name}" does not reach into the state`);
            return null;
        }
    }
    // A block edge that almost exactly grazes a cell would leave that cell to float rounding
    // in the game: nudge the block's size, then its place, until no cell is a close call.
    const base = finishBlockRing(ring);
    for (const shift of [
        [0, 0],
        [0.1, 0],
        [-0.1, 0],
        [0, 0.1],
        [0, -0.1],
        [0.2, 0.1],
        [-0.2, -0.1],
        [0.1, -0.2],
        [-0.1, 0.2],
    ]) {
        for (const factor of [1, 1.02, 0.98, 1.04, 0.96, 1.06, 0.94]) {
            const moved = scaleAbout(base, factor).map(([x, z]) => [x + shift[0], z + shift[1]]);
            const candidate = factor === 1 && shift[0] === 0 && shift[1] === 0 ? base : G.roundRing(moved);
            const touched = H.touchedCells(candidate);
            if (touched.borderline === 0) {
                if (!G.isSimple(candidate)) fail(code, `block "${def.name}" outline crosses itself`);
                return { enviromentType: def.type, name: def.name, outline: candidate, cells: touched.cells };
            }
        }
    }
    fail(code, `block "${def.name}" always leaves a cell too close to call`);
    return null;
}

function planeNormaliser(geoRing) {
    const b = G.bbox(geoRing);
    return ([x, z]) => ({ west: (b.maxX - x) / (b.maxX - b.minX), north: (z - b.minY) / (b.maxY - b.minY) });
}

// Bases go on cells whose whole neighbourhood is playable, as far apart as the grid allows
// (straight hex distance first, then the walk through playable cells); the player's is the
// one towards the north-west and must lie in the western or the northern half of the state.
function chooseBases(code, playable, transform, geoRing) {
    const normalise = planeNormaliser(geoRing);
    const candidates = [...playable].filter(
        (c) => H.hasAllNeighbours(c) && H.NEIGHBOURS[c].every((n) => playable.has(n)),
    );
    candidates.sort((a, b) => a - b);
    const where = new Map(candidates.map((c) => [c, normalise(transform.inverse(H.CENTRES[c]))]));
    let best = null;
    for (const a of candidates) {
        const wa = where.get(a);
        if (wa.west < 0.5 && wa.north < 0.5) continue;
        const steps = H.stepDistances(playable, a);
        for (const b of candidates) {
            if (b === a) continue;
            const wb = where.get(b);
            const lead = wa.west + wa.north - (wb.west + wb.north);
            const walk = steps.get(b);
            if (lead < 0 || walk === undefined) continue;
            const d = H.hexDistance(a, b);
            const better =
                !best ||
                d > best.d ||
                (d === best.d && (walk > best.walk || (walk === best.walk && lead > best.lead + 1e-12)));
            if (better) best = { a, b, d, walk, lead };
        }
    }
    if (!best) fail(code, 'no pair of base cells with a playable neighbourhood');
    return best;
}

function buildState(def, albersFeature) {
    const code = def.code;
    const geoRing = G.counterClockwise(largestRing(albersFeature.geometry).map(pixelToPlane));
    const filled = G.fillInlets(geoRing, INLET_WIDTH);
    const simplified = G.simplifyRingTo(filled, OUTLINE_TOLERANCE, OUTLINE_MAX_POINTS).ring;
    const gb = G.bbox(simplified);
    const aspect = Math.max(gb.maxX - gb.minX, gb.maxY - gb.minY) / Math.min(gb.maxX - gb.minX, gb.maxY - gb.minY);
    const meridian = localMeridian(G.centroid(simplified));
    const north =
        90 - (Math.atan2(meridian.to[1] - meridian.from[1], meridian.to[0] - meridian.from[0]) * 180) / Math.PI;
    const long = aspect >= LONG_STATE_ASPECT;
    const fit = searchFit(
        simplified,
        long
            ? { north, maxTurn: 180, turnCost: LONG_TURN_COST }
            : { north, maxTurn: UPRIGHT_MAX_TURN, turnCost: UPRIGHT_TURN_COST },
    );
    if (!fit) {
        fail(code, 'no placement without a cell too close to call');
        return null;
    }
    const transform = makeTransform(fit.params);
    const outline = fit.ring;

    const ob = G.bbox(outline);
    const R = H.GRID_RECT;
    if (ob.minX < R.minX || ob.maxX > R.maxX || ob.minY < R.minZ || ob.maxY > R.maxZ)
        fail(code, 'outline leaves the grid');
    if (Math.max(...fit.params.stretch) > MAX_STRETCH + 1e-9) fail(code, 'stretch above 20 %');
    if (!G.isSimple(outline)) fail(code, 'outline crosses itself');
    const touched = H.touchedCells(outline);
    if (touched.borderline > 0) fail(code, `${touched.borderline} cells too close to call against the outline`);
    const mapCells = new Set(touched.cells);
    if (mapCells.size < MIN_MAP_CELLS) fail(code, `only ${mapCells.size} map cells (need ${MIN_MAP_CELLS})`);
    if (H.components(mapCells).length !== 1) fail(code, 'map cells are not one connected region');

    const blocks = [];
    const taken = new Map();
    for (const b of def.blocks) {
        const block = buildBlock(code, b, transform, outline);
        if (!block) continue;
        const outside = block.cells.filter((c) => !mapCells.has(c));
        if (outside.length) fail(code, `block "${b.name}" touches ${outside.length} cells outside the state`);
        if (block.cells.length === 0) fail(code, `block "${b.name}" takes no cell`);
        for (const c of block.cells) {
            if (taken.has(c)) fail(code, `blocks "${taken.get(c)}" and "${b.name}" share a cell`);
            taken.set(c, b.name);
        }
        blocks.push(block);
    }
    if (blocks.length < 2 || blocks.length > 5) fail(code, `${blocks.length} blocks (want 2 to 5)`);
    if (new Set(blocks.map((b) => b.enviromentType)).size < 2) fail(code, 'blocks of a single terrain type');

    const blockCells = new Set([...taken.keys()].filter((c) => mapCells.has(c)));
    const playable = new Set([...mapCells].filter((c) => !blockCells.has(c)));
    const share = blockCells.size / mapCells.size;
    if (share < BLOCK_SHARE[0] || share > BLOCK_SHARE[1])
        fail(code, `scenery takes ${(share * 100).toFixed(1)} % of the map cells (want 5 to 15 %)`);
    const parts = H.components(playable);
    if (parts.length !== 1)
        fail(code, `scenery cuts the map into ${parts.length} parts (sizes ${parts.map((p) => p.length).join(', ')})`);

    const bases = chooseBases(code, playable, transform, simplified);
    let pointBase1 = [0, 0],
        pointBase2 = [0, 0];
    if (bases) {
        pointBase1 = H.CENTRES[bases.a].map((v) => G.round(v));
        pointBase2 = H.CENTRES[bases.b].map((v) => G.round(v));
        for (const p of [pointBase1, pointBase2]) {
            const c = H.nearestCell(p[0], p[1]);
            const wellInside =
                playable.has(c) && H.hasAllNeighbours(c) && H.NEIGHBOURS[c].every((n) => playable.has(n));
            if (!wellInside) fail(code, 'a base is not well inside');
        }
    }

    if (STATE_Y + PRISM_Y_MIN <= CELL_HALF_HEIGHT || DESCENT_END_Y + PRISM_Y_MAX >= -CELL_HALF_HEIGHT)
        fail(code, 'state prism does not pass fully through the cells');

    const record = {
        stateType: code,
        name: def.name,
        outline,
        yMin: PRISM_Y_MIN,
        yMax: PRISM_Y_MAX,
        pointBase1,
        pointBase2,
        blocks: blocks.map(({ enviromentType, name, outline: o }) => ({ enviromentType, name, outline: o })),
        settings: { statePosition: [0, STATE_Y, 0], stateScale: [1, 1, 1], eulerRotation: [0, 0, 0] },
        fit: {
            rotationDegrees: fit.params.rotationDegrees,
            scale: G.round(fit.params.scale, 5),
            stretch: fit.params.stretch,
            mapCells: mapCells.size,
            playableCells: playable.size,
            blockCells: blockCells.size,
        },
    };
    const up = transform.forward(meridian.to),
        down = transform.forward(meridian.from);
    return {
        record,
        view: {
            mapCells,
            playable,
            blocks,
            outline,
            northAngle: Math.atan2(up[1] - down[1], up[0] - down[0]),
        },
        report: {
            code,
            points: outline.length,
            steps: bases ? `${bases.d}/${bases.walk}` : '-',
            share,
            away: fit.away,
        },
    };
}

function geometryArcs(geometry) {
    const rings =
        geometry.type === 'Polygon' ? geometry.arcs : geometry.type === 'MultiPolygon' ? geometry.arcs.flat() : [];
    return rings.flat().map((i) => (i < 0 ? ~i : i));
}

// Borders shared by two states are simplified once, on the topology's arcs, so neighbours
// on the campaign map meet exactly. Coasts (and the borders with Canada and Mexico) belong
// to one state only: their narrow inlets are closed over open water first, since a fjord
// coast is what a simplification turns into a ring that crosses itself.
function campaignRings(topology) {
    const { scale, translate } = topology.transform;
    const decoded = topology.arcs.map((arc) => {
        let x = 0,
            y = 0;
        return arc.map(([dx, dy]) => {
            x += dx;
            y += dy;
            return [x * scale[0] + translate[0], y * scale[1] + translate[1]];
        });
    });
    const usage = new Array(decoded.length).fill(0);
    for (const g of topology.objects.states.geometries) for (const i of new Set(geometryArcs(g))) usage[i]++;
    const key = ([x, y]) => `${x},${y}`;
    const lockedKeys = new Set();
    const arcs = decoded.map((pts, i) => {
        if (usage[i] < 2) return pts;
        const simple = G.simplifyLine(pts, CAMPAIGN_BORDER_TOLERANCE);
        for (const p of simple) lockedKeys.add(key(p));
        return simple;
    });
    const locked = (p) => lockedKeys.has(key(p));
    const land = feature(topology, topology.objects.states).features.map((f) => ({
        id: f.id,
        ring: largestRing(f.geometry),
    }));
    const simple = { type: 'Topology', objects: topology.objects, arcs };
    return feature(simple, simple.objects.states)
        .features.filter((f) => CONTIGUOUS[f.id])
        .map((f) => {
            const overWater = ([x, y]) => land.every((o) => !G.pointInRing(x, y, o.ring));
            // In projected px the ring runs clockwise on screen (y down): counter-clockwise
            // for the inlet filler means reversing it.
            let ring = largestRing(f.geometry);
            if (G.signedArea(ring) > 0) ring = ring.slice().reverse();
            const flip = (r) => r.map(pixelToPlane);
            ring = flip(
                G.fillInlets(flip(ring), INLET_WIDTH, {
                    accept: (p) => overWater(pixelToPlane(p)),
                    locked: (p) => locked(pixelToPlane(p)),
                }),
            );
            // A coast simplified into crossing itself is redone finer.
            let tolerance = CAMPAIGN_COAST_TOLERANCE,
                out;
            do {
                out = G.simplifyBetweenLocked(ring, tolerance, locked);
                tolerance /= 2;
            } while (!G.isSimple(out) && tolerance > 0.05);
            return { f, ring: out };
        });
}

function buildCampaign(topology, playableCodes) {
    const rings = campaignRings(topology);
    if (rings.length !== 48) fail('campaign', `found ${rings.length} contiguous states, want 48`);
    const b = G.bbox(rings.flatMap((r) => r.ring));
    const toMap = ([px, py]) => [(px - b.minX) * CAMPAIGN_SCALE, (b.maxY - py) * CAMPAIGN_SCALE];
    const states = rings
        .map(({ f, ring }) => {
            const code = CONTIGUOUS[f.id];
            const outline = G.roundRing(G.counterClockwise(ring.map(toMap)));
            if (!G.isSimple(outline)) fail('campaign', `${code} outline crosses itself`);
            if (outline.length > CAMPAIGN_MAX_POINTS) fail('campaign', `${code} outline has ${outline.length} points`);
            const entry = { id: code, name: f.properties.name, playable: playableCodes.has(code), outline };
            if (entry.playable) entry.labelPoint = G.interiorPoint(outline).point.map((v) => G.round(v));
            return entry;
        })
        .sort((p, q) => (p.id < q.id ? -1 : 1));
    const maxX = G.round((b.maxX - b.minX) * CAMPAIGN_SCALE),
        maxZ = G.round((b.maxY - b.minY) * CAMPAIGN_SCALE);
    return {
        projection:
            `us-atlas 3.0.1 states-albers-10m (d3.geoAlbersUsa().scale(1300).translate([487.5, 305])); ` +
            `x = (px - ${G.round(b.minX)}) * ${CAMPAIGN_SCALE} east, ` +
            `z = (${G.round(b.maxY)} - py) * ${CAMPAIGN_SCALE} north; ` +
            `largest ring of each state, counter-clockwise seen from above`,
        bounds: { minX: 0, minZ: 0, maxX, maxZ },
        states,
    };
}

function lockInfo(name) {
    const lock = readJson(path.join(HERE, 'package-lock.json'));
    const entry = lock.packages[`node_modules/${name}`];
    return { version: entry.version, integrity: entry.integrity };
}

function fmtLonLat([lon, lat]) {
    return `${lat.toFixed(2)}° ${lat >= 0 ? 'N' : 'S'}, ${Math.abs(lon).toFixed(2)}° ${lon < 0 ? 'W' : 'E'}`;
}

function provenance() {
    const atlas = lockInfo('us-atlas');
    const client = lockInfo('topojson-client');
    const geo = lockInfo('d3-geo');
    const lines = [
        '# Provenance of the state maps',
        '',
        'Generated files: `content/states/XX.json` (the fifteen campaign states) and `content/campaign_map.json`.',
        '',
        '## Source',
        '',
        `- Boundaries: \`states-albers-10m.json\` from the npm package **us-atlas ${atlas.version}**`,
        `  (integrity \`${atlas.integrity}\`), ISC licence, © 2013-2019 Michael Bostock.`,
        "  The geometry is the U.S. Census Bureau's cartographic boundary files, 2017 edition",
        '  (GENZ2017, state boundaries), quantized, simplified and projected by us-atlas with',
        '  `d3.geoAlbersUsa().scale(1300).translate([487.5, 305])` into a 975 x 610 frame.',
        '  Census boundary data is a work of the U.S. Government and in the public domain.',
        `- Read with **topojson-client ${client.version}** (\`${client.integrity}\`).`,
        `- Scenery features placed with **d3-geo ${geo.version}** (\`${geo.integrity}\`), the same projection;`,
        "  the tool checks it against the package's unprojected `states-10m.json`.",
        '',
        '## How to regenerate',
        '',
        '```sh',
        'tools/statemaps/run.sh',
        '```',
        '',
        'It installs the pinned packages into `tools/statemaps/node_modules` (`npm ci`), rewrites every',
        'generated file (the output is the same on every run), checks each map and exits non-zero',
        'naming the state and the rule when one fails. Previews go to `build/statemaps-preview/`.',
        '',
        `Pinned and generated on ${GENERATED_ON}.`,
        '',
        '## What was done to the outlines',
        '',
        '- Each state keeps its largest ring only (islands and holes dropped), simplified with',
        `  Douglas-Peucker at ${OUTLINE_TOLERANCE} projected px (at most ${OUTLINE_MAX_POINTS} points).`,
        '- Placed on the 20 x 20 grid by a search over whole-degree turns and a stretch of at most',
        '  20 % on one grid axis, for the most map cells; see `fit` in each file for the choice.',
        `- Campaign map: borders between two states simplified once on the topology's arcs at`,
        `  ${CAMPAIGN_BORDER_TOLERANCE} px, so neighbours meet exactly; coasts and national borders closed over`,
        `  inlets narrower than ${INLET_WIDTH} px and simplified at ${CAMPAIGN_COAST_TOLERANCE} px; then scaled by`,
        `  ${CAMPAIGN_SCALE} grid units per projected px.`,
        '',
        '## Scenery features (longitude/latitude, WGS84)',
        '',
        '| State | Type | Feature | Where |',
        '|---|---|---|---|',
    ];
    for (const def of PLAYABLE) {
        for (const b of def.blocks) {
            const where = b.at
                ? `point ${fmtLonLat(b.at)}, radius ${b.radius} grid units`
                : `outline ${b.poly.map(fmtLonLat).join('; ')}${b.clip ? ' (clipped to the state)' : ''}`;
            lines.push(`| ${def.code} | ${b.type} | ${b.name} | ${where} |`);
        }
    }
    lines.push('');
    return lines.join('\n');
}

// With arguments, only the named states (and the campaign map if "campaign" is named) are
// rebuilt: quicker while tuning one state's scenery.
function main(only) {
    const wanted = (name) => only.length === 0 || only.includes(name);
    const albersTopo = readJson(path.join(ATLAS_DIR, 'states-albers-10m.json'));
    const plainTopo = readJson(path.join(ATLAS_DIR, 'states-10m.json'));
    const byId = (topo) => new Map(feature(topo, topo.objects.states).features.map((f) => [f.id, f]));
    const albers = byId(albersTopo);
    checkProjection(albers, byId(plainTopo));

    fs.mkdirSync(STATES_DIR, { recursive: true });
    fs.mkdirSync(PREVIEW_DIR, { recursive: true });
    // Content is written only when every check passes, so a failed run leaves the committed
    // maps as they were; the pictures are written regardless, to show what went wrong.
    const outputs = [];
    const rows = [];
    const pictures = [];
    for (const def of PLAYABLE.filter((d) => wanted(d.code))) {
        const built = buildState(def, albers.get(def.fips));
        if (!built) continue;
        outputs.push([path.join(STATES_DIR, `${def.code}.json`), formatJson(built.record) + '\n']);
        const picture = renderState(built.record, built.view);
        pictures.push(picture);
        fs.writeFileSync(path.join(PREVIEW_DIR, `${def.code}.png`), picture.encode());
        rows.push({ ...built.report, ...built.record.fit, blocks: built.record.blocks.length });
    }

    if (pictures.length > 1) fs.writeFileSync(path.join(PREVIEW_DIR, 'all_states.png'), montage(pictures, 5).encode());
    let campaign = null;
    if (wanted('campaign')) {
        campaign = buildCampaign(albersTopo, new Set(PLAYABLE.map((d) => d.code)));
        outputs.push([CAMPAIGN_FILE, formatJson(campaign) + '\n']);
        fs.writeFileSync(path.join(PREVIEW_DIR, 'campaign_map.png'), renderCampaign(campaign));
    }
    if (only.length === 0) outputs.push([path.join(STATES_DIR, 'PROVENANCE.md'), provenance()]);

    const columns = [
        ['state', (r) => r.code],
        ['turn', (r) => r.rotationDegrees],
        ['from north', (r) => r.away.toFixed(1)],
        ['scale', (r) => r.scale.toFixed(4)],
        ['stretch', (r) => r.stretch.join(' x ')],
        ['points', (r) => r.points],
        ['map', (r) => r.mapCells],
        ['playable', (r) => r.playableCells],
        ['scenery', (r) => r.blockCells],
        ['share', (r) => `${(r.share * 100).toFixed(1)} %`],
        ['blocks', (r) => r.blocks],
        ['bases apart (hex/walk)', (r) => r.steps],
    ];
    const table = [columns.map(([title]) => title), ...rows.map((r) => columns.map(([, cell]) => String(cell(r))))];
    const widths = columns.map((_, k) => Math.max(...table.map((line) => line[k].length)));
    for (const line of table) console.log(line.map((cell, k) => cell.padStart(widths[k])).join('  '));
    if (campaign) {
        const counts = campaign.states.map((s) => s.outline.length);
        console.log(
            `campaign map: ${campaign.states.length} states, ${Math.min(...counts)} to ${Math.max(...counts)} points, ` +
                `${campaign.bounds.maxX} x ${campaign.bounds.maxZ} units`,
        );
    }
    if (failures.length) {
        console.error(`\n${failures.length} check(s) failed; content/ left unchanged:`);
        for (const f of failures) console.error(`  ${f}`);
        process.exit(1);
    }
    for (const [file, text] of outputs) fs.writeFileSync(file, text);
    console.log('all checks passed');
}

main(process.argv.slice(2));
