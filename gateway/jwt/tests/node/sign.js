// Prints a token: node sign.js <algorithm> <key file, or "-" for none> <payload as JSON>
const fs = require('fs');
const jwt = require('jsonwebtoken');

const [algorithm, keyFile, payload] = process.argv.slice(2);
const key = keyFile === '-' ? '' : fs.readFileSync(keyFile);
process.stdout.write(jwt.sign(JSON.parse(payload), key, { algorithm, noTimestamp: true }));
