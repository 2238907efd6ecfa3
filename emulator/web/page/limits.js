// What the page takes: the limits on its inputs, each with the line that refuses it, and the
// checks of the arguments its face is given.

// The limits, from the module's one table of them (record/limits.h), so that the page and
// retinue-host run refuse the same inputs with the same line: scenarioBytes for the table's
// scenario-bytes, each with its value and its refusal of what is named. Read as the module loads;
// a scenario file is refused before it is read, a link stops unpacking at its limit, and a step is
// refused before it runs a frame.
const limits = {};

function readLimits(json) {
  for (const [name, { value, refusal }] of Object.entries(JSON.parse(json))) {
    const key = name.replace(/-(.)/g, (_, c) => c.toUpperCase());
    limits[key] = { value, refusal: (what) => `${what}: ${refusal}` };
  }
}

// The characters that would hide, or reorder, what a text shows: controls, format characters
// (the bidirectional overrides and isolates among them), lone surrogates and the line and
// paragraph separators.
const unseen = /[\p{Cc}\p{Cf}\p{Cs}\p{Zl}\p{Zp}]/u;
const escapedChar = (c) => {
  const code = c.codePointAt(0);
  return code > 0xffff ? `\\u{${code.toString(16)}}` : `\\u${code.toString(16).padStart(4, '0')}`;
};

// A name from outside the page (a link's, a file's) as the page shows it: the characters that
// would hide or reorder what follows as escapes (\u202e), and no longer than `most` characters,
// cut short with an ellipsis.
function visibleName(name, most = 100) {
  let out = '';
  for (const c of name) {  // by code point: a surrogate pair stays whole
    const shown = unseen.test(c) ? escapedChar(c) : c;
    if (out.length + shown.length > most) return `${out}\u2026`;
    out += shown;
  }
  return out;
}

// A value as a refusal names it: never its own text at length, nor a conversion that may throw;
// a text quoted, with what would hide or reorder it escaped.
function described(value) {
  switch (typeof value) {
    case 'number':
    case 'boolean':
    case 'undefined':
      return String(value);
    case 'string':
      return value.length > 40 ? `a text of ${value.length} characters` :
        JSON.stringify(value).replace(new RegExp(unseen, 'gu'), escapedChar);
    case 'symbol':
      return 'a symbol';
    case 'bigint':
      return 'a bigint';
    case 'function':
      return 'a function';
    default:
      return value === null ? 'null' : Array.isArray(value) ? 'an array' : 'an object';
  }
}

// `value`, the argument `name`, if it is a whole number from `min` to `max`; else a TypeError or
// RangeError that names it, past the range in the words of `refusal` when given.
function wholeNumber(name, value, min = 0, max = Number.MAX_SAFE_INTEGER, refusal = null) {
  if (typeof value !== 'number') throw new TypeError(`${name}: ${described(value)} is not a number`);
  if (!Number.isInteger(value)) {
    throw new RangeError(`${name}: ${described(value)} is not a whole number`);
  }
  if (value < min || value > max) {
    throw new RangeError(refusal ? refusal(name) : `${name}: ${value} is not from ${min} to ${max}`);
  }
  return value;
}

function isBoolean(name, value) {
  if (typeof value !== 'boolean') throw new TypeError(`${name}: ${described(value)} is not true or false`);
  return value;
}

function isText(name, value) {
  if (typeof value !== 'string') throw new TypeError(`${name}: ${described(value)} is not a text`);
  return value;
}
