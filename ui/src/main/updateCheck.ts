// The update check: one GET of the latest-release resource, its outcome and the dialog it gives.
import { RELEASE_HEADERS } from './constants'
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
  /** null: no time limit (the silent check). */
  timeoutMs: number | null
}

class Timeout extends Error {}

/** Abandons the request unless its answer has begun within the limit; the body may then take its time. */
async function fetchWithin(deps: UpdateDeps, url: string): Promise<Response> {
  if (deps.timeoutMs === null) return deps.fetch(url, { headers: RELEASE_HEADERS })
  const abort = new AbortController()
  let timedOut = false
  const timer = setTimeout(() => {
    timedOut = true
    abort.abort()
  }, deps.timeoutMs)
  try {
    return await deps.fetch(url, { headers: RELEASE_HEADERS, signal: abort.signal })
  } catch (e) {
    throw timedOut ? new Timeout() : e
  } finally {
    clearTimeout(timer)
  }
}

export async function checkForUpdate(deps: UpdateDeps): Promise<{ outcome: UpdateOutcome; version: string }> {
  let version = ''
  try {
    version = await deps.version()
    const url = await deps.releaseUrl()
    if (typeof url !== 'string' || url === '') throw new Error('no release address')
    const res = await fetchWithin(deps, url)
    if (res.status === 404) return { outcome: { kind: 'not-found' }, version }
    if (!res.ok) return { outcome: { kind: 'failed-status', status: res.status }, version }
    const body: unknown = await res.json()
    const { tag_name: tag, html_url: link } = (body ?? {}) as Record<string, unknown>
    if (typeof tag !== 'string') throw new Error('release answer without tag_name')
    if (!isNewerRelease(tag, version)) return { outcome: { kind: 'current' }, version }
    return { outcome: { kind: 'newer', tag, url: typeof link === 'string' ? link : '' }, version }
  } catch (e) {
    return { outcome: e instanceof Timeout ? { kind: 'timeout' } : { kind: 'error', error: e }, version }
  }
}

export interface UpdateDialog {
  title: string
  message: string
  confirm: boolean
}

export function updateDialog(outcome: UpdateOutcome, version: string): UpdateDialog {
  const plain = (title: string, message: string) => ({ title, message, confirm: false })
  switch (outcome.kind) {
    case 'not-found':
      return plain('检查更新', '未找到可用版本')
    case 'failed-status':
      return plain('检查更新', '检查更新失败，请稍后再试')
    case 'newer':
      return {
        title: '发现新版本',
        message: `发现新版本 ${outcome.tag}！当前版本为 v${version}。是否前往 GitHub 下载更新？`,
        confirm: true,
      }
    case 'current':
      return plain('提示', '当前已是最新版本！')
    case 'timeout':
      return plain('网络超时', '连接 GitHub 超时，请检查网络或稍后再试')
    case 'error':
      return plain('网络错误', '请求失败，请检查您的网络连接')
  }
}

