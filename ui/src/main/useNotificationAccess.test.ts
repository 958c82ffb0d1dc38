// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest'
import { useNotificationAccess } from './useNotificationAccess'

const answering = (...answers: unknown[]) => {
  const invoke = vi.fn(async () => {
    const next = answers.shift()
    if (next instanceof Error) throw next
    return next
  })
  window.__TWL__ = { label: 'main', invoke, listen: () => () => {}, emit: async () => {} }
  return invoke
}

describe('notification access', () => {
  afterEach(() => {
    delete window.__TWL__
    vi.restoreAllMocks()
  })

  it.each<[string, unknown[], boolean]>([
    ['refused', ['refused'], true],
    ['allowed', ['allowed'], false],
    ['not known yet', ['unknown'], false],
    ['refused, then allowed by the user', ['refused', 'allowed'], false],
    ['refused, then a failed ask: still refused', ['refused', new Error('no answer from the host')], true],
    ['an answer it does not know changes nothing', ['refused', 'maybe'], true],
  ])('%s', async (_, answers, refused) => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const invoke = answering(...answers)
    const access = useNotificationAccess()
    for (let i = 0; i < answers.length; i++) await access.refresh()
    expect(access.refused.value).toBe(refused)
    expect(invoke).toHaveBeenCalledWith('get_notification_access', {})
  })

  it('only the latest of two asks in flight counts', async () => {
    let answerFirst: (v: string) => void = () => {}
    const first = new Promise<string>((resolve) => (answerFirst = resolve))
    const answers = [first, Promise.resolve('allowed')]
    window.__TWL__ = { label: 'main', invoke: vi.fn(() => answers.shift()!), listen: () => () => {}, emit: async () => {} }
    const access = useNotificationAccess()
    const slow = access.refresh()
    await access.refresh()
    answerFirst('refused')
    await slow
    expect(access.refused.value).toBe(false)
  })
})
