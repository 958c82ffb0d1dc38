import { describe, expect, it } from 'vitest'
import { isNewerRelease, versionTriple } from './version'

describe('release version comparison', () => {
  it.each([
    ['v1.2.10', '1.2.9', true],
    ['v1.10.0', '1.9.9', true],
    ['v1.2', '1.0.0', false], // no three groups: 0.0.0
    ['v2.3.9', '2.3.9', false],
    ['v2.3.8', '2.3.9', false],
    ['v3.0.0', '2.99.99', true],
    ['release-2.4.0-beta', '2.3.9', true],
    ['', '0.0.1', false],
  ])('%s against %s is newer: %s', (tag, running, newer) => expect(isNewerRelease(tag, running)).toBe(newer))

  it('takes the first run of three groups', () => {
    expect(versionTriple('v1.2.3.4')).toEqual([1, 2, 3])
    expect(versionTriple('build 7 of 10.20.30')).toEqual([10, 20, 30])
  })
})
