import { describe, expect, it } from 'vitest'
import { isWidgetPath } from './route'

describe('page routing', () => {
  it.each([
    ['/', false],
    ['/widget', true],
    ['/widget/', true],
    ['/index.html', false],
    ['/app/widget', true],
    ['/widgets', false],
  ])('%s is the island: %s', (p, island) => expect(isWidgetPath(p)).toBe(island))
})
