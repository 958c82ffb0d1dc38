import { createServer, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { createPageI18n } from '../shared/i18n'
import { messages } from './messages'
import { checkForUpdate, updateDialog, type UpdateDeps } from './updateCheck'

const zh = createPageI18n(messages, 'zh-CN').global.t
const en = createPageI18n(messages, 'en').global.t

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
    expect(updateDialog(outcome, version, zh)).toEqual({ ...expected, confirm: false })
  })

  it('a newer release asks to open its page', async () => {
    const { outcome, version } = await checkForUpdate(
      deps(json(200, { tag_name: 'v2.10.0', html_url: 'http://127.0.0.1:9/r' })),
    )
    expect(outcome).toEqual({ kind: 'newer', tag: 'v2.10.0', url: 'http://127.0.0.1:9/r' })
    expect(updateDialog(outcome, version, zh)).toEqual({
      title: '发现新版本',
      message: '发现新版本 v2.10.0！当前版本为 v2.3.9。是否前往 GitHub 下载更新？',
      confirm: true,
    })
    expect(updateDialog(outcome, version, en).message).toBe('Version v2.10.0 is out! You have v2.3.9. Download it from GitHub?')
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

/** What the stand-in release service did with one request. */
interface Served {
  bytes: number
  closedAfterMs: number | null
}

describe('update check against loopback release services that never finish', () => {
  const LIMIT_MS = 1500
  const served: Served[] = []
  const chunk = Buffer.alloc(64 * 1024, 'x')
  const server = createServer((req, res) => {
    const record: Served = { bytes: 0, closedAfterMs: null }
    served.push(record)
    const started = performance.now()
    res.on('close', () => (record.closedAfterMs = performance.now() - started))
    const send = (data: Buffer | string) => {
      record.bytes += data.length
      return res.write(data)
    }
    const flood = (r: ServerResponse) => {
      // As fast as the client takes it, until it hangs up.
      const more = () => {
        while (!r.destroyed && send(chunk));
      }
      r.on('drain', more)
      more()
    }
    switch (req.url) {
      case '/release':
        res.writeHead(200, { 'Content-Type': 'application/json' })
        res.end(JSON.stringify({ tag_name: 'v9.0.0', html_url: 'http://127.0.0.1:9/r' }))
        return
      case '/silent': // the headers never come
        return
      case '/trickle': {
        res.writeHead(200, { 'Content-Type': 'application/json' })
        send('{"tag_name":"v9.0.0","body":"')
        const timer = setInterval(() => send('x'), 100)
        res.on('close', () => clearInterval(timer))
        return
      }
      case '/endless':
        res.writeHead(200, { 'Content-Type': 'application/json' })
        send('{"tag_name":"v9.0.0","body":"')
        flood(res)
        return
      case '/huge': // announced: 4 GiB
        res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': String(4 * 1024 ** 3) })
        flood(res)
        return
    }
  })
  let base = ''
  beforeAll(async () => {
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve))
    base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`
  })
  afterAll(async () => {
    server.closeAllConnections()
    await new Promise((resolve) => server.close(resolve))
  })

  const checkAt = (path: string) =>
    checkForUpdate({
      releaseUrl: async () => base + path,
      version: async () => '2.3.9',
      fetch: (...a) => fetch(...a),
      timeoutMs: LIMIT_MS,
    })

  it.each([
    ['headers that never come', '/silent', 'timeout'],
    ['a body that trickles a byte every 100 ms', '/trickle', 'timeout'],
    ['an endless body', '/endless', 'error'],
    ['a 4 GiB body', '/huge', 'error'],
  ])('%s: the check ends by its deadline and the connection is closed', async (_name, path, kind) => {
    served.length = 0
    const started = performance.now()
    const { outcome } = await checkAt(path)
    const tookMs = performance.now() - started
    expect(outcome.kind).toBe(kind)
    expect(updateDialog(outcome, '2.3.9', zh).confirm).toBe(false)
    expect(tookMs).toBeLessThan(LIMIT_MS + 500)
    await vi.waitFor(() => expect(served[0]?.closedAfterMs).not.toBeNull(), { timeout: 1000 })
    // Endless answers are read no further than the size cap (and what the sockets hold).
    expect(served[0].bytes).toBeLessThan(16 * 1024 * 1024)
  })

  it('a check that ran into its deadline leaves the next one free', async () => {
    expect((await checkAt('/trickle')).outcome.kind).toBe('timeout')
    expect((await checkAt('/release')).outcome).toEqual({ kind: 'newer', tag: 'v9.0.0', url: 'http://127.0.0.1:9/r' })
  })

  it('an answer just within the size cap is read', async () => {
    const body = JSON.stringify({ tag_name: 'v1.0.0', body: 'y'.repeat(1000) })
    const answer = async () => new Response(body, { status: 200 })
    expect((await checkForUpdate(deps(answer, { maxBytes: body.length }))).outcome).toEqual({ kind: 'current' })
    expect((await checkForUpdate(deps(answer, { maxBytes: body.length - 1 }))).outcome.kind).toBe('error')
  })

  it('a fetch that ignores its abort still ends at the deadline', async () => {
    vi.useFakeTimers()
    const done = checkForUpdate(deps(() => new Promise<Response>(() => {})))
    await vi.advanceTimersByTimeAsync(10_000)
    expect((await done).outcome).toEqual({ kind: 'timeout' })
  })
})
