import { tryOnScopeDispose } from './scope'

/** Timers of one page, all stopped together at teardown. */
export class TimerSet {
  private closed = false
  private readonly intervals = new Set<ReturnType<typeof setInterval>>()
  private readonly timeouts = new Set<ReturnType<typeof setTimeout>>()

  every(ms: number, work: () => void) {
    if (this.closed) return () => {}
    const id = setInterval(work, ms)
    this.intervals.add(id)
    return () => {
      clearInterval(id)
      this.intervals.delete(id)
    }
  }

  after(ms: number, work: () => void) {
    if (this.closed) return () => {}
    const id = setTimeout(() => {
      this.timeouts.delete(id)
      work()
    }, ms)
    this.timeouts.add(id)
    return () => {
      clearTimeout(id)
      this.timeouts.delete(id)
    }
  }

  wait(ms: number) {
    return new Promise<void>((resolve) => this.after(ms, resolve))
  }

  clear() {
    this.intervals.forEach((id) => clearInterval(id))
    this.timeouts.forEach((id) => clearTimeout(id))
    this.intervals.clear()
    this.timeouts.clear()
  }

  /** Clears every timer and refuses new ones: work still in flight at teardown starts nothing. */
  close() {
    this.clear()
    this.closed = true
  }
}

/** A TimerSet that the calling effect scope closes when it stops. */
export function useTimers(): TimerSet {
  const timers = new TimerSet()
  tryOnScopeDispose(() => timers.close())
  return timers
}
