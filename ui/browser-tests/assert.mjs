import { deepStrictEqual, ok, strictEqual } from 'node:assert/strict'
export const eq = (actual, expected, msg) => deepStrictEqual(actual, expected, msg)
export const is = (actual, expected, msg) => strictEqual(actual, expected, msg)
export const yes = (v, msg) => ok(v, msg)
