// Real places behind each level's scenery, as [longitude, latitude] (WGS84 degrees).
//
// A block is either `poly` (a rough outline of the feature) or `at` + `radius` (a point
// feature drawn as an octagon whose radius is in grid units, so a city or a small lake
// stays a cell or two whatever the state's scale). `clip` marks a convex outline that
// deliberately reaches past the state's border (a shore, or a lake on a state line): only
// its part inside the state is kept.

export const PLAYABLE = [
    {
        code: 'WA', fips: '53', name: 'Washington',
        blocks: [
            { type: 'Water', name: 'Puget Sound', poly: [[-122.95, 47.05], [-122.5, 47.15], [-122.42, 48.05], [-122.72, 48.2], [-122.85, 47.6]] },
            // A little east of downtown, so the city's cells stay clear of the Sound's.
            { type: 'City', name: 'Seattle', at: [-122.1, 47.62], radius: 0.9 },
            { type: 'Forest', name: 'Olympic Mountains', poly: [[-124.0, 47.95], [-123.2, 47.95], [-123.15, 47.55], [-123.85, 47.5]] },
            { type: 'Forest', name: 'North Cascades', poly: [[-121.6, 48.95], [-120.9, 48.95], [-120.95, 48.45], [-121.5, 48.35]] },
            { type: 'Desert', name: 'Columbia Basin', poly: [[-119.6, 47.2], [-119.0, 47.2], [-119.0, 46.7], [-119.55, 46.7]] },
        ],
    },
    {
        code: 'OR', fips: '41', name: 'Oregon',
        blocks: [
            { type: 'Water', name: 'Pacific coast', clip: true, poly: [[-125.0, 45.9], [-123.82, 45.9], [-124.02, 43.3], [-125.0, 43.3]] },
            { type: 'City', name: 'Portland', at: [-122.68, 45.5], radius: 0.9 },
            { type: 'Forest', name: 'Cascade Range', poly: [[-121.9, 45.4], [-121.65, 45.4], [-121.7, 44.0], [-121.95, 44.0]] },
            { type: 'Water', name: 'Crater Lake', at: [-122.1, 42.94], radius: 0.8 },
            { type: 'Desert', name: 'High Desert', poly: [[-119.4, 43.3], [-118.7, 43.3], [-118.5, 42.5], [-119.2, 42.5]] },
        ],
    },
    {
        code: 'CA', fips: '06', name: 'California',
        blocks: [
            { type: 'Water', name: 'San Francisco Bay', clip: true, poly: [[-122.55, 38.15], [-122.2, 38.15], [-121.95, 37.45], [-122.2, 37.45]] },
            { type: 'Water', name: 'Big Sur coast', clip: true, poly: [[-122.3, 37.0], [-121.75, 36.75], [-121.1, 35.7], [-121.6, 35.5], [-122.6, 36.6]] },
            { type: 'Forest', name: 'Sierra Nevada', poly: [[-119.9, 38.1], [-119.5, 38.2], [-118.45, 36.6], [-118.8, 36.45]] },
            { type: 'Desert', name: 'Mojave Desert', poly: [[-116.6, 35.5], [-115.7, 35.6], [-115.4, 35.1], [-116.2, 34.8], [-116.7, 35.0]] },
            { type: 'City', name: 'Los Angeles', at: [-118.25, 34.05], radius: 0.8 },
        ],
    },
    {
        code: 'ID', fips: '16', name: 'Idaho',
        blocks: [
            { type: 'City', name: 'Boise', at: [-116.2, 43.62], radius: 0.9 },
            { type: 'Forest', name: 'Sawtooth Range', poly: [[-115.3, 44.4], [-114.8, 44.4], [-114.7, 43.8], [-115.2, 43.8]] },
            { type: 'Forest', name: 'Bitterroot Range', poly: [[-115.6, 46.4], [-114.7, 46.4], [-114.7, 45.7], [-115.5, 45.7]] },
            { type: 'Desert', name: 'Craters of the Moon', poly: [[-114.0, 43.65], [-113.0, 43.65], [-112.8, 43.15], [-113.8, 43.05]] },
            { type: 'Water', name: 'American Falls Reservoir', at: [-112.85, 42.85], radius: 0.8 },
        ],
    },
    {
        code: 'MT', fips: '30', name: 'Montana',
        blocks: [
            { type: 'City', name: 'Billings', at: [-108.5, 45.78], radius: 0.9 },
            { type: 'Water', name: 'Flathead Lake', poly: [[-114.3, 48.05], [-113.95, 48.0], [-113.95, 47.7], [-114.25, 47.7]] },
            { type: 'Forest', name: 'Glacier and the Northern Rockies', poly: [[-114.3, 48.99], [-113.3, 48.99], [-113.2, 48.35], [-113.9, 48.4]] },
            { type: 'Water', name: 'Fort Peck Lake', poly: [[-107.9, 47.7], [-106.4, 47.75], [-106.4, 47.55], [-107.9, 47.5]] },
            { type: 'Forest', name: 'Beartooth Mountains', poly: [[-110.7, 45.55], [-109.5, 45.4], [-109.45, 45.05], [-110.6, 45.05]] },
        ],
    },
    {
        code: 'NE', fips: '31', name: 'Nebraska',
        blocks: [
            { type: 'City', name: 'Omaha', at: [-96.0, 41.26], radius: 0.9 },
            { type: 'Desert', name: 'Sandhills', poly: [[-101.5, 42.5], [-100.0, 42.5], [-99.8, 41.9], [-101.4, 41.8]] },
            { type: 'Water', name: 'Lake McConaughy', poly: [[-101.9, 41.32], [-101.5, 41.32], [-101.5, 41.18], [-101.9, 41.18]] },
            { type: 'Forest', name: 'Pine Ridge', clip: true, poly: [[-103.7, 43.1], [-102.8, 43.1], [-102.8, 42.65], [-103.7, 42.65]] },
        ],
    },
    {
        code: 'WY', fips: '56', name: 'Wyoming',
        blocks: [
            { type: 'City', name: 'Cheyenne', at: [-104.82, 41.14], radius: 0.9 },
            { type: 'Water', name: 'Yellowstone Lake', poly: [[-110.6, 44.55], [-110.2, 44.55], [-110.2, 44.25], [-110.55, 44.25]] },
            { type: 'Forest', name: 'Bighorn Mountains', poly: [[-107.8, 44.95], [-107.3, 44.95], [-106.8, 44.1], [-107.2, 44.0]] },
            { type: 'Forest', name: 'Wind River Range', poly: [[-110.0, 43.4], [-109.6, 43.5], [-108.8, 42.6], [-109.2, 42.5]] },
            { type: 'Desert', name: 'Red Desert', poly: [[-108.8, 42.3], [-107.6, 42.3], [-107.5, 41.6], [-108.7, 41.6]] },
        ],
    },
    {
        code: 'UT', fips: '49', name: 'Utah',
        blocks: [
            { type: 'Water', name: 'Great Salt Lake', poly: [[-112.95, 41.6], [-112.4, 41.7], [-112.1, 41.3], [-112.15, 40.85], [-112.55, 40.75], [-112.9, 41.05]] },
            { type: 'City', name: 'Salt Lake City', at: [-111.89, 40.7], radius: 0.9 },
            { type: 'Forest', name: 'Uinta Mountains', poly: [[-111.0, 40.9], [-109.9, 40.9], [-109.9, 40.55], [-111.0, 40.55]] },
            { type: 'Desert', name: 'Great Salt Lake Desert', clip: true, poly: [[-114.3, 40.95], [-113.5, 41.0], [-113.45, 40.45], [-114.3, 40.4]] },
            { type: 'Water', name: 'Lake Powell', clip: true, poly: [[-111.5, 36.95], [-111.25, 36.95], [-110.4, 37.85], [-110.6, 37.9]] },
        ],
    },
    {
        code: 'AZ', fips: '04', name: 'Arizona',
        blocks: [
            { type: 'City', name: 'Phoenix', at: [-112.07, 33.45], radius: 1.1 },
            { type: 'Desert', name: 'Sonoran Desert', poly: [[-113.7, 32.95], [-112.7, 32.95], [-112.5, 32.35], [-113.5, 32.3]] },
            { type: 'Forest', name: 'Coconino Plateau', poly: [[-112.1, 35.6], [-111.3, 35.6], [-111.2, 34.9], [-112.0, 34.9]] },
            { type: 'Water', name: 'Lake Mead', clip: true, poly: [[-114.85, 36.3], [-113.95, 36.3], [-113.95, 35.95], [-114.75, 35.95]] },
            { type: 'Forest', name: 'White Mountains', poly: [[-109.9, 34.2], [-109.2, 34.2], [-109.2, 33.7], [-109.8, 33.7]] },
        ],
    },
    {
        code: 'NV', fips: '32', name: 'Nevada',
        blocks: [
            { type: 'City', name: 'Las Vegas', at: [-115.14, 36.17], radius: 0.9 },
            { type: 'Water', name: 'Lake Mead', clip: true, poly: [[-114.85, 36.25], [-114.0, 36.25], [-114.0, 35.95], [-114.75, 35.95]] },
            { type: 'Water', name: 'Lake Tahoe', clip: true, poly: [[-120.2, 39.3], [-119.9, 39.3], [-119.9, 38.9], [-120.2, 38.9]] },
            { type: 'Desert', name: 'Black Rock Desert', poly: [[-119.5, 41.2], [-118.7, 41.2], [-118.6, 40.6], [-119.3, 40.5]] },
            { type: 'Forest', name: 'Ruby Mountains', poly: [[-115.6, 40.95], [-115.2, 40.95], [-115.2, 40.2], [-115.6, 40.2]] },
        ],
    },
    {
        code: 'CO', fips: '08', name: 'Colorado',
        blocks: [
            { type: 'City', name: 'Denver', at: [-104.99, 39.74], radius: 1.0 },
            { type: 'Forest', name: 'Front Range', poly: [[-106.0, 40.6], [-105.5, 40.6], [-105.5, 40.1], [-105.9, 40.1]] },
            { type: 'Forest', name: 'Sawatch Range', poly: [[-106.7, 39.4], [-106.2, 39.4], [-106.0, 38.6], [-106.5, 38.5]] },
            { type: 'Desert', name: 'San Luis Valley', poly: [[-106.1, 38.0], [-105.5, 37.95], [-105.6, 37.3], [-106.0, 37.3]] },
            { type: 'Water', name: 'Blue Mesa Reservoir', at: [-107.2, 38.46], radius: 0.8 },
        ],
    },
    {
        code: 'KS', fips: '20', name: 'Kansas',
        blocks: [
            { type: 'City', name: 'Wichita', at: [-97.34, 37.69], radius: 1.0 },
            { type: 'Land', name: 'Flint Hills', poly: [[-96.8, 39.1], [-96.3, 39.1], [-96.2, 38.0], [-96.7, 38.0]] },
            { type: 'Water', name: 'Cheyenne Bottoms', at: [-98.65, 38.47], radius: 0.9 },
            { type: 'Desert', name: 'Cimarron sand hills', poly: [[-102.0, 37.35], [-101.5, 37.35], [-101.5, 37.0], [-102.0, 37.0]] },
        ],
    },
    {
        code: 'NM', fips: '35', name: 'New Mexico',
        blocks: [
            { type: 'City', name: 'Albuquerque', at: [-106.65, 35.08], radius: 1.0 },
            { type: 'Desert', name: 'White Sands', poly: [[-106.6, 33.3], [-106.0, 33.3], [-105.9, 32.5], [-106.5, 32.4]] },
            { type: 'Forest', name: 'Sangre de Cristo Mountains', poly: [[-105.8, 36.9], [-105.3, 36.9], [-105.5, 35.6], [-105.9, 35.7]] },
            { type: 'Forest', name: 'Gila Wilderness', poly: [[-108.8, 33.6], [-108.0, 33.6], [-107.9, 33.0], [-108.7, 33.0]] },
            { type: 'Water', name: 'Elephant Butte Reservoir', poly: [[-107.25, 33.4], [-107.1, 33.4], [-107.15, 33.1], [-107.3, 33.12]] },
        ],
    },
    {
        code: 'OK', fips: '40', name: 'Oklahoma',
        blocks: [
            { type: 'City', name: 'Oklahoma City', at: [-97.52, 35.47], radius: 1.0 },
            { type: 'Forest', name: 'Ouachita Mountains', poly: [[-95.6, 34.9], [-94.45, 34.9], [-94.45, 34.3], [-95.5, 34.3]] },
            { type: 'Water', name: 'Lake Eufaula', poly: [[-95.85, 35.4], [-95.35, 35.45], [-95.35, 35.15], [-95.8, 35.1]] },
            { type: 'Desert', name: 'Little Sahara', at: [-98.88, 36.53], radius: 0.9 },
            { type: 'Forest', name: 'Wichita Mountains', at: [-98.65, 34.75], radius: 0.9 },
        ],
    },
    {
        code: 'TX', fips: '48', name: 'Texas',
        blocks: [
            { type: 'City', name: 'Houston', at: [-95.37, 29.76], radius: 0.7 },
            { type: 'Water', name: 'Matagorda Bay and the Gulf shore', clip: true, poly: [[-96.6, 28.6], [-95.4, 29.1], [-95.2, 28.8], [-96.4, 28.2]] },
            { type: 'Desert', name: 'Big Bend', clip: true, poly: [[-104.3, 30.4], [-102.8, 30.4], [-102.7, 29.5], [-103.3, 28.8], [-104.4, 29.6]] },
            { type: 'Forest', name: 'Piney Woods', poly: [[-95.3, 32.6], [-94.3, 32.6], [-94.2, 31.0], [-95.1, 31.0]] },
        ],
    },
];

// Postal codes of the 48 contiguous states by FIPS code, for the campaign map.
export const CONTIGUOUS = {
    '01': 'AL', '04': 'AZ', '05': 'AR', '06': 'CA', '08': 'CO', '09': 'CT', '10': 'DE', '12': 'FL',
    '13': 'GA', '16': 'ID', '17': 'IL', '18': 'IN', '19': 'IA', '20': 'KS', '21': 'KY', '22': 'LA',
    '23': 'ME', '24': 'MD', '25': 'MA', '26': 'MI', '27': 'MN', '28': 'MS', '29': 'MO', '30': 'MT',
    '31': 'NE', '32': 'NV', '33': 'NH', '34': 'NJ', '35': 'NM', '36': 'NY', '37': 'NC', '38': 'ND',
    '39': 'OH', '40': 'OK', '41': 'OR', '42': 'PA', '44': 'RI', '45': 'SC', '46': 'SD', '47': 'TN',
    '48': 'TX', '49': 'UT', '50': 'VT', '51': 'VA', '53': 'WA', '54': 'WV', '55': 'WI', '56': 'WY',
};
