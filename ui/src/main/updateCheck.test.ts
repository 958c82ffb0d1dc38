import { afterEach, describe, expect, it, vi } from 'vitest'
import { checkForUpdate, updateDialog, type UpdateDeps } from './updateCheck'

const deps = (answer: (signal?: AbortSignal) => Promise<Response>, over: Partial<UpdateDeps> = {}): UpdateDeps => ({
  releaseUrl: async () => 'http://127.0.0.1:9/latest',
  version: async () => '2.3.9',
  fetch: ((_u: string, init?: RequestInit) => answer(init?.signal ?? undefined)) as typeof fetch,
  timeoutMs: 10_000,
  ...over,
})
const json = (status: number, body: unknown) => async () => new Response(JSON.stringify(body), { status })

afterEach(() => vi.useRealTimers())

describe('update check', () => {
  it.each([
    ['404', json(404, {}), { title: '检查更新', message: '未找到可用版本' }],
    ['403', json(403, {}), { title: '检查更新', message: '检查更新失败，请稍后再试' }],
    ['an older tag', json(200, { tag_name: 'v2.3.1' }), { title: '提示', message: '当前已是最新版本！' }],
    ['a tag without a version', json(200, { tag_name: 'v2.4' }), { title: '提示', message: '当前已是最新版本！' }],
    ['an answer without tag', json(200, { name: 'x' }), { title: '网络错误', message: '请求失败，请检查您的网络连接' }],
    ['bad JSON', async () => new Response('<html>', { status: 200 }), { title: '网络错误', message: '请求失败，请检查您的网络连接' }],
    ['a refused connection', async () => { throw new TypeError('Failed to fetch') }, { title: '网络错误', message: '请求失败，请检查您的网络连接' }],
  ])('%s', async (_name, answer, expected) => {
    const { outcome, version } = await checkForUpdate(deps(answer))
    expect(updateDialog(outcome, version)).toEqual({ ...expected, confirm: false })
  })

  it('a newer release asks to open its page', async () => {
    const { outcome, version } = await checkForUpdate(
      deps(json(200, { tag_name: 'v2.10.0', html_url: 'http://127.0.0.1:9/r' })),
    )
    expect(outcome).toEqual({ kind: 'newer', tag: 'v2.10.0', url: 'http://127.0.0.1:9/r' })
    expect(updateDialog(outcome, version)).toEqual({
      title: '发现新版本',
      message: '发现新版本 v2.10.0！当前版本为 v2.3.9。是否前往 GitHub 下载更新？',
      confirm: true,
    })
  })

  it('a host without a release address counts as a network error', async () => {
    const { outcome } = await checkForUpdate(
      deps(json(200, { tag_name: 'v9.9.9' }), { releaseUrl: async () => Promise.reject(new Error('not set')) }),
    )
    expect(outcome.kind).toBe('error')
  })

  it('abandons a request with no answer after 10 s', async () => {
    vi.useFakeTimers()
    const hang = (signal?: AbortSignal) =>
      new Promise<Response>((_r, reject) => signal?.addEventListener('abort', () => reject(new Error('aborted'))))
    const done = checkForUpdate(deps(hang))
    await vi.advanceTimersByTimeAsync(9_999)
    let settled = false
    void done.then(() => (settled = true))
    await Promise.resolve()
    expect(settled).toBe(false)
    await vi.advanceTimersByTimeAsync(1)
    expect((await done).outcome).toEqual({ kind: 'timeout' })
  })
})
