// Pictures of the generated maps, for a person to judge whether a state still looks like
// itself and whether its scenery sits in sensible places.
import { Canvas } from './png.mjs';
import { CENTRES, COLUMNS, ROWS, CELL_STEP_X, ROW_STEP_Z, OUTER_RADIUS, components } from './hexgrid.mjs';

const TERRAIN_COLOURS = {
    Land: [176, 146, 104],
    Water: [84, 146, 222],
    Forest: [46, 122, 64],
    Desert: [232, 204, 128],
    City: [150, 148, 168],
};
const PLAYABLE_COLOUR = [196, 224, 166];
const EMPTY_COLOUR = [238, 238, 238];
// Playable cells cut off from the main region: they should never appear.
const CUT_OFF_COLOUR = [240, 90, 200];
const EDGE_DARKEN = 0.8;

const darker = (rgb, f = 0.55) => rgb.map((v) => Math.round(v * f));

function nearestTwo(x, z) {
    const row = Math.round(z / ROW_STEP_Z);
    let best = -1,
        d1 = Infinity,
        d2 = Infinity;
    for (let r = row - 1; r <= row + 1; r++) {
        if (r < 0 || r >= ROWS) continue;
        const col = Math.round(x / CELL_STEP_X - (r % 2) * 0.5);
        for (let c = col - 1; c <= col + 1; c++) {
            if (c < 0 || c >= COLUMNS) continue;
            const [cx, cz] = CENTRES[r * COLUMNS + c];
            const d = Math.hypot(cx - x, cz - z);
            if (d < d1) {
                d2 = d1;
                d1 = d;
                best = r * COLUMNS + c;
            } else if (d < d2) d2 = d;
        }
    }
    return { cell: best, d1, d2 };
}

export function renderState(record, view) {
    const PX = 12,
        X0 = -3,
        X1 = 62.6,
        Z0 = -3,
        Z1 = 53.4;
    const canvas = new Canvas(Math.round((X1 - X0) * PX), Math.round((Z1 - Z0) * PX));
    const toPixel = ([x, z]) => [(x - X0) * PX, (Z1 - z) * PX];
    const terrainOf = new Map();
    for (const b of view.blocks) for (const c of b.cells) terrainOf.set(c, b.enviromentType);
    const mainRegion = new Set(components(view.playable)[0] || []);

    for (let py = 0; py < canvas.height; py++) {
        for (let px = 0; px < canvas.width; px++) {
            const x = X0 + (px + 0.5) / PX,
                z = Z1 - (py + 0.5) / PX;
            const { cell, d1, d2 } = nearestTwo(x, z);
            if (cell < 0 || d1 > OUTER_RADIUS) continue;
            let rgb = EMPTY_COLOUR;
            if (terrainOf.has(cell)) rgb = TERRAIN_COLOURS[terrainOf.get(cell)];
            else if (view.playable.has(cell)) rgb = mainRegion.has(cell) ? PLAYABLE_COLOUR : CUT_OFF_COLOUR;
            if (d2 - d1 < 0.12) rgb = darker(rgb, EDGE_DARKEN);
            canvas.set(px, py, rgb);
        }
    }
    for (const b of view.blocks)
        canvas.polyline(b.outline.map(toPixel), darker(TERRAIN_COLOURS[b.enviromentType], 0.45), 2);
    canvas.polyline(view.outline.map(toPixel), [20, 20, 20], 2);

    const [b1x, b1y] = toPixel(record.pointBase1);
    canvas.disc(b1x, b1y, 11, [255, 255, 255]);
    canvas.disc(b1x, b1y, 8, [220, 40, 40]);
    const [b2x, b2y] = toPixel(record.pointBase2);
    canvas.disc(b2x, b2y, 11, [255, 255, 255]);
    canvas.disc(b2x, b2y, 8, [30, 30, 30]);

    // North arrow in the top-left corner, so a turned state can be read at a glance.
    const origin = [1.5, 49],
        tip = [origin[0] + 4 * Math.cos(view.northAngle), origin[1] + 4 * Math.sin(view.northAngle)];
    const [ax, ay] = toPixel(origin),
        [tx, ty] = toPixel(tip);
    canvas.line(ax, ay, tx, ty, [200, 30, 30], 3);
    canvas.disc(tx, ty, 5, [200, 30, 30]);
    return canvas;
}

// All states side by side at half size, for one look over the whole campaign.
export function montage(canvases, columns) {
    const w = Math.ceil(canvases[0].width / 2),
        h = Math.ceil(canvases[0].height / 2);
    const rows = Math.ceil(canvases.length / columns);
    const out = new Canvas(w * columns, h * rows, [255, 255, 255]);
    canvases.forEach((c, k) => {
        const ox = (k % columns) * w,
            oy = Math.floor(k / columns) * h;
        for (let y = 0; y < h; y++)
            for (let x = 0; x < w; x++) {
                const sx = Math.min(c.width - 1, x * 2),
                    sy = Math.min(c.height - 1, y * 2);
                const i = (sy * c.width + sx) * 3;
                out.set(ox + x, oy + y, [c.data[i], c.data[i + 1], c.data[i + 2]]);
            }
        out.polyline(
            [
                [ox, oy],
                [ox + w - 1, oy],
                [ox + w - 1, oy + h - 1],
                [ox, oy + h - 1],
            ],
            [120, 120, 120],
            1,
        );
    });
    return out;
}

export function renderCampaign(campaign) {
    const PX = 8,
        M = 2;
    const { maxX, maxZ } = campaign.bounds;
    const canvas = new Canvas(Math.round((maxX + 2 * M) * PX), Math.round((maxZ + 2 * M) * PX), [250, 250, 250]);
    const toPixel = ([x, z]) => [(x + M) * PX, (maxZ + M - z) * PX];
    for (const s of campaign.states) canvas.fill(s.outline.map(toPixel), s.playable ? [232, 180, 96] : [200, 200, 200]);
    for (const s of campaign.states) canvas.polyline(s.outline.map(toPixel), [70, 70, 70], 1);
    for (const s of campaign.states) if (s.labelPoint) canvas.disc(...toPixel(s.labelPoint), 4, [180, 30, 30]);
    return canvas.encode();
}
