// JSON that stays readable in a diff: objects one key a line, a point or a vector on one
// line, and a list of points wrapped a few points a line.
const POINTS_PER_LINE = 6;

const isNumberArray = (v) => Array.isArray(v) && v.every((x) => typeof x === 'number');
const isPointList = (v) => Array.isArray(v) && v.length > 0 && v.every(isNumberArray);

function inline(v) {
    return `[${v.map((x) => JSON.stringify(x)).join(', ')}]`;
}

export function formatJson(value, indent = '') {
    const inner = indent + '  ';
    if (isNumberArray(value)) return inline(value);
    if (isPointList(value)) {
        const lines = [];
        for (let i = 0; i < value.length; i += POINTS_PER_LINE)
            lines.push(
                inner +
                    value
                        .slice(i, i + POINTS_PER_LINE)
                        .map(inline)
                        .join(', '),
            );
        return `[\n${lines.join(',\n')}\n${indent}]`;
    }
    if (Array.isArray(value)) {
        if (value.length === 0) return '[]';
        return `[\n${value.map((v) => inner + formatJson(v, inner)).join(',\n')}\n${indent}]`;
    }
    if (value && typeof value === 'object') {
        const keys = Object.keys(value);
        if (keys.length === 0) return '{}';
        const body = keys.map((k) => `${inner}${JSON.stringify(k)}: ${formatJson(value[k], inner)}`);
        return `{\n${body.join(',\n')}\n${indent}}`;
    }
    return JSON.stringify(value);
}
