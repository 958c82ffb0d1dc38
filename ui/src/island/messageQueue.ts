import { phrase, type Said } from './phrase'

export type ToastType = 'app' | 'sys' | 'lock' | 'unlock' | 'battery-charge' | 'battery-low'

export interface ToastEntry {
  text: Said
  type: ToastType
}

export interface ToastHost {
  /** False while something (a notification) covers the toast view. */
  canStart(): boolean
  show(entry: ToastEntry): void
  hide(): void
}

export const TOAST_SHOW_MS = 2000
export const TOAST_GAP_MS = 200

/** Short system messages shown one at a time, first in first out. */
export class MessageQueue {
  private readonly entries: ToastEntry[] = []
  private busy = false
  private timer: ReturnType<typeof setTimeout> | undefined

  constructor(private readonly host: ToastHost) {}

  push(text: Said, type: ToastType = 'app'): void {
    this.entries.push({ text, type })
    this.tryStart()
  }

  tryStart(): void {
    if (this.busy || this.entries.length === 0 || !this.host.canStart()) return
    this.busy = true
    const entry = this.entries.shift()!
    this.host.show(entry)
    this.timer = setTimeout(() => {
      this.host.hide()
      this.timer = setTimeout(() => {
        this.busy = false
        this.tryStart()
      }, TOAST_GAP_MS)
    }, TOAST_SHOW_MS)
  }

  dispose(): void {
    clearTimeout(this.timer)
    this.entries.length = 0
  }
}

/** The toast a battery report gives, if any. */
export function batteryToast(payload: unknown): ToastEntry | null {
  if (payload === null || typeof payload !== 'object') return null
  const { state, percent } = payload as Record<string, unknown>
  if (typeof percent !== 'number') return null
  if (state === 'charging') return { text: phrase('toast.charging', { percent }), type: 'battery-charge' }
  if (state === 'discharging' && percent <= 20) return { text: phrase('toast.batteryLow', { percent }), type: 'battery-low' }
  return null
}
