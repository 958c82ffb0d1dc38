import { effectScope } from 'vue'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createPageI18n } from '../shared/i18n'
import { messages } from './messages'
import type { UpdateDeps } from './updateCheck'
import { useDialog } from './useDialog'
import { useUpdateCheck } from './useUpdateCheck'

const release = (tag: string) => async () =>
  new Response(JSON.stringify({ tag_name: tag, html_url: 'http://127.0.0.1:9/r' }), { status: 200 })

function setup(answer: () => Promise<Response>) {
  const deps: UpdateDeps = {
    releaseUrl: async () => 'http://127.0.0.1:9/latest',
    version: async () => '2.3.9',
    fetch: vi.fn(answer) as unknown as typeof fetch,
    timeoutMs: 10_000,
  }
  const dialog = useDialog()
  const opened: string[] = []
  const u = useUpdateCheck(deps, dialog, (url) => void opened.push(url), createPageI18n(messages, 'zh-CN').global.t)
  return { u, dialog, opened, deps }
}

describe('update check in the footer', () => {
  afterEach(() => vi.restoreAllMocks())

  it('the silent check only marks a newer release; a failed one shows and logs nothing', async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    const newer = setup(release('v9.0.0'))
    await newer.u.silent()
    expect([newer.u.available.value, newer.dialog.d.visible]).toEqual([true, false])
    const failing = setup(async () => Promise.reject(new TypeError('Failed to fetch')))
    await failing.u.silent()
    expect([failing.u.available.value, failing.dialog.d.visible, err.mock.calls.length]).toEqual([false, false, 0])
  })

  it("the user's check: one at a time, a confirm dialog whose OK opens the release and clears the mark", async () => {
    const { u, dialog, opened, deps } = setup(release('v9.0.0'))
    const first = u.byUser()
    expect(u.checking.value).toBe(true)
    await u.byUser()
    await first
    expect(deps.fetch).toHaveBeenCalledTimes(1)
    expect([u.checking.value, u.available.value]).toEqual([false, true])
    expect(dialog.d).toMatchObject({ visible: true, title: '发现新版本', confirm: true })
    dialog.ok()
    expect([opened, u.available.value]).toEqual([['http://127.0.0.1:9/r'], false])
  })

  it("the user's failed check is logged and answered with a plain dialog", async () => {
    const err = vi.spyOn(console, 'error').mockImplementation(() => {})
    const { u, dialog } = setup(async () => new Response('{}', { status: 500 }))
    await u.byUser()
    expect(err.mock.calls.map((c) => c[0])).toEqual(['检查更新时出错:'])
    expect(dialog.d).toMatchObject({ visible: true, title: '检查更新', message: '检查更新失败，请稍后再试', confirm: false })
  })

  it.each(['silent', 'byUser'] as const)(
    'a %s check in flight when the panel is torn down is aborted: request, deadline timer, no dialog',
    async (kind) => {
      vi.useFakeTimers()
      const err = vi.spyOn(console, 'error').mockImplementation(() => {})
      let signal: AbortSignal | undefined
      // A release service that never answers on its own, only to an abort.
      const hanging = (_url: string, init: RequestInit) =>
        new Promise<Response>((_resolve, reject) => {
          signal = init.signal ?? undefined
          signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')))
        })
      const scope = effectScope()
      const { u, dialog, deps } = scope.run(() => setup(async () => new Response()))!
      ;(deps.fetch as unknown as ReturnType<typeof vi.fn>).mockImplementation(hanging)
      const check = u[kind]()
      await vi.advanceTimersByTimeAsync(0)
      expect([signal?.aborted, vi.getTimerCount()]).toEqual([false, 1])
      scope.stop()
      await check
      expect([signal?.aborted, vi.getTimerCount()]).toEqual([true, 0])
      expect([dialog.d.visible, u.checking.value, err.mock.calls.length]).toEqual([false, false, 0])
      vi.useRealTimers()
    },
  )
})
