import { effectScope, onScopeDispose } from 'vue'
import { describe, expect, it, vi } from 'vitest'
import { useInScope } from './scope'

describe('work started later in a scope', () => {
  it('joins the scope while it lives and does not run once it has ended', async () => {
    const scope = effectScope()
    const inScope = scope.run(() => useInScope())!
    await Promise.resolve()
    const ended = vi.fn()
    expect(inScope(() => (onScopeDispose(ended), 'ran'))).toBe('ran')
    scope.stop()
    expect(ended).toHaveBeenCalledTimes(1)
    const late = vi.fn()
    expect(inScope(late)).toBeUndefined()
    expect(late).not.toHaveBeenCalled()
  })

  it('outside any scope runs the work as it is', () => {
    expect(useInScope()(() => 7)).toBe(7)
  })
})
