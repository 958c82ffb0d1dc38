// The update check: one GET of the latest-release resource, its outcome and the dialog it gives.
import { RELEASE_HEADERS, RELEASE_MAX_BYTES } from './constants'
import type { Translate } from './translate'
import { isNewerRelease } from './version'

export type UpdateOutcome =
  | { kind: 'not-found' }
  | { kind: 'failed-status'; status: number }
  | { kind: 'newer'; tag: string; url: string }
  | { kind: 'current' }
  | { kind: 'timeout' }
  | { kind: 'error'; error: unknown }

export interface UpdateDeps {
  releaseUrl(): Promise<string>
  version(): Promise<string>
  fetch: typeof fetch
  /** The whole check, the host's answers and the release's body included, ends within this. */
  timeoutMs: number
  /** The most of the release answer's body read; a longer one fails the check. */
  maxBytes?: number
}

class Timeout extends Error {}
class Cancelled extends Error {}
class TooLarge extends Error {}

/** The body as text, cancelled and failed as soon as it passes `maxBytes`. */
async function readCapped(res: Response, maxBytes: number): Promise<string> {
  const declared = Number(res.headers.get('content-length') ?? NaN)
  if (declared > maxBytes) {
    void res.body?.cancel().catch(() => {})
    throw new TooLarge(`release answer of ${declared} bytes`)
  }
  if (!res.body) return ''
  const reader = res.body.getReader()
  const chunks: Uint8Array[] = []
  let length = 0
  for (;;) {
    const { done, value } = await reader.read()
    if (done) break
    length += value.byteLength
    if (length > maxBytes) {
      void reader.cancel().catch(() => {})
      throw new TooLarge(`release answer over ${maxBytes} bytes`)
    }
    chunks.push(value)
  }
  const bytes = new Uint8Array(length)
  let at = 0
  for (const c of chunks) {
    bytes.set(c, at)
    at += c.byteLength
  }
  return new TextDecoder().decode(bytes)
}

async function check(deps: UpdateDeps, signal: AbortSignal, got: { version: string }): Promise<UpdateOutcome> {
  got.version = await deps.version()
  const url = await deps.releaseUrl()
  if (typeof url !== 'string' || url === '') throw new Error('no release address')
  const res = await deps.fetch(url, { headers: RELEASE_HEADERS, signal })
  if (res.status === 404 || !res.ok) {
    void res.body?.cancel().catch(() => {})
    return res.status === 404 ? { kind: 'not-found' } : { kind: 'failed-status', status: res.status }
  }
  const body: unknown = JSON.parse(await readCapped(res, deps.maxBytes ?? RELEASE_MAX_BYTES))
  const { tag_name: tag, html_url: link } = (body ?? {}) as Record<string, unknown>
  if (typeof tag !== 'string') throw new Error('release answer without tag_name')
  if (!isNewerRelease(tag, got.version)) return { kind: 'current' }
  return { kind: 'newer', tag, url: typeof link === 'string' ? link : '' }
}

/**
 * One check: its outcome by the deadline at the latest. At the deadline the request is aborted
 * (headers or body, whichever it is still waiting for) and the outcome is a time-out, even if
 * something underneath never gives up. `cancel` ends it early the same way (the page is torn
 * down): request and deadline timer stop, and the outcome is an error nobody needs to show.
 */
export async function checkForUpdate(
  deps: UpdateDeps,
  cancel?: AbortSignal,
): Promise<{ outcome: UpdateOutcome; version: string }> {
  const got = { version: '' }
  const abort = new AbortController()
  let timer: ReturnType<typeof setTimeout> | undefined
  let stop: (reason: Error) => void = () => {}
  const cancelled = () => stop(new Cancelled('update check cancelled'))
  const deadline = new Promise<never>((_resolve, reject) => {
    stop = (reason) => {
      reject(reason)
      abort.abort()
    }
    timer = setTimeout(() => stop(new Timeout()), deps.timeoutMs)
  })
  if (cancel?.aborted) cancelled()
  cancel?.addEventListener('abort', cancelled)
  const work = check(deps, abort.signal, got)
  work.catch(() => {}) // once the deadline has won, its abort error is nobody's news
  try {
    return { outcome: await Promise.race([work, deadline]), version: got.version }
  } catch (e) {
    return { outcome: e instanceof Timeout ? { kind: 'timeout' } : { kind: 'error', error: e }, version: got.version }
  } finally {
    clearTimeout(timer)
    cancel?.removeEventListener('abort', cancelled)
    abort.abort()
  }
}

export interface UpdateDialog {
  title: string
  message: string
  confirm: boolean
}

export function updateDialog(outcome: UpdateOutcome, version: string, t: Translate): UpdateDialog {
  const plain = (title: string, message: string) => ({ title: t(title), message: t(message), confirm: false })
  switch (outcome.kind) {
    case 'not-found':
      return plain('update.checkTitle', 'update.notFound')
    case 'failed-status':
      return plain('update.checkTitle', 'update.failed')
    case 'newer':
      return { title: t('update.newerTitle'), message: t('update.newer', { tag: outcome.tag, version }), confirm: true }
    case 'current':
      return plain('update.currentTitle', 'update.current')
    case 'timeout':
      return plain('update.timeoutTitle', 'update.timeout')
    case 'error':
      return plain('update.errorTitle', 'update.error')
  }
}
