// Writes the CMU Pronouncing Dictionary in its cmudict.dict text form (one
// "key value" line per entry, in the dictionary's order) from the npm package
// cmu-pronouncing-dictionary, which keeps every line as a key/value pair.
//
// usage: node writeCmudict.mjs <package index.js> <output file>
//
// The package's source is read as text rather than imported: a JavaScript
// object would list integer-like keys first and so lose the file order.

import {readFileSync, writeFileSync} from 'node:fs'

const [source, output] = process.argv.slice(2)
if (!source || !output) {
  console.error('usage: node writeCmudict.mjs <index.js> <output>')
  process.exit(2)
}

const entry = /^\s*("(?:[^"\\]|\\.)*")\s*:\s*("(?:[^"\\]|\\.)*")\s*,?\s*$/
const lines = []
for (const line of readFileSync(source, 'utf8').split('\n')) {
  const match = entry.exec(line)
  if (match) lines.push(JSON.parse(match[1]) + ' ' + JSON.parse(match[2]))
}

// A format change in the package would otherwise embed an empty dictionary.
if (lines.length < 100000) {
  console.error(`${source}: only ${lines.length} dictionary entries found`)
  process.exit(1)
}

writeFileSync(output, lines.join('\n') + '\n')
