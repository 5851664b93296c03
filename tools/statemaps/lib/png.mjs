// Just enough raster drawing to look at a generated map without any image tooling.
import zlib from 'node:zlib';

const CRC_TABLE = (() => {
    const t = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        t[n] = c >>> 0;
    }
    return t;
})();

function crc32(buf) {
    let c = 0xffffffff;
    for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
}

export class Canvas {
    constructor(width, height, background = [255, 255, 255]) {
        this.width = width;
        this.height = height;
        this.data = new Uint8Array(width * height * 3);
        for (let i = 0; i < width * height; i++) this.data.set(background, i * 3);
    }

    set(x, y, rgb) {
        x = Math.round(x);
        y = Math.round(y);
        if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
        this.data.set(rgb, (y * this.width + x) * 3);
    }

    line(x0, y0, x1, y1, rgb, thickness = 1) {
        const steps = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0) * 2));
        const r = Math.floor(thickness / 2);
        for (let s = 0; s <= steps; s++) {
            const x = x0 + ((x1 - x0) * s) / steps,
                y = y0 + ((y1 - y0) * s) / steps;
            for (let dx = -r; dx <= r; dx++) for (let dy = -r; dy <= r; dy++) this.set(x + dx, y + dy, rgb);
        }
    }

    polyline(points, rgb, thickness = 1, closed = true) {
        const n = points.length;
        for (let i = 0; i < (closed ? n : n - 1); i++) {
            const a = points[i],
                b = points[(i + 1) % n];
            this.line(a[0], a[1], b[0], b[1], rgb, thickness);
        }
    }

    disc(cx, cy, radius, rgb) {
        for (let y = Math.floor(cy - radius); y <= cy + radius; y++)
            for (let x = Math.floor(cx - radius); x <= cx + radius; x++)
                if ((x - cx) ** 2 + (y - cy) ** 2 <= radius * radius) this.set(x, y, rgb);
    }

    // Even-odd scanline fill.
    fill(points, rgb) {
        let minY = Infinity,
            maxY = -Infinity;
        for (const p of points) {
            minY = Math.min(minY, p[1]);
            maxY = Math.max(maxY, p[1]);
        }
        for (let y = Math.max(0, Math.floor(minY)); y <= Math.min(this.height - 1, Math.ceil(maxY)); y++) {
            const yc = y + 0.5;
            const xs = [];
            for (let i = 0, n = points.length; i < n; i++) {
                const a = points[i],
                    b = points[(i + 1) % n];
                if (a[1] > yc !== b[1] > yc) xs.push(a[0] + ((yc - a[1]) * (b[0] - a[0])) / (b[1] - a[1]));
            }
            xs.sort((p, q) => p - q);
            for (let k = 0; k + 1 < xs.length; k += 2)
                for (let x = Math.ceil(xs[k] - 0.5); x <= Math.floor(xs[k + 1] - 0.5); x++) this.set(x, y, rgb);
        }
    }

    encode() {
        const raw = Buffer.alloc((this.width * 3 + 1) * this.height);
        for (let y = 0; y < this.height; y++) {
            raw[y * (this.width * 3 + 1)] = 0;
            raw.set(this.data.subarray(y * this.width * 3, (y + 1) * this.width * 3), y * (this.width * 3 + 1) + 1);
        }
        const header = Buffer.alloc(13);
        header.writeUInt32BE(this.width, 0);
        header.writeUInt32BE(this.height, 4);
        header[8] = 8;
        header[9] = 2;
        return Buffer.concat([
            Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
            chunk('IHDR', header),
            chunk('IDAT', zlib.deflateSync(raw)),
            chunk('IEND', Buffer.alloc(0)),
        ]);
    }
}
