import type { Monitor } from '../host'

// Where the island window goes, in physical pixels.

export const physicalSize = (w: number, h: number, scale: number) => ({
  width: Math.ceil(w * scale),
  height: Math.ceil(h * scale),
})

/** Nearest integer, halves up. */
const roundHalfUp = (v: number) => Math.floor(v + 0.5)

export function topCentrePosition(monitor: Monitor, innerWidth: number, scale: number) {
  return {
    x: roundHalfUp(monitor.x + (monitor.width - innerWidth) / 2),
    y: roundHalfUp(monitor.y + 12 * scale),
  }
}

/** Bottom-left of the full monitor, 3 logical pixels above its bottom edge. */
export function taskbarPosition(monitor: Monitor, height: number, scale: number) {
  return {
    x: roundHalfUp(monitor.x + 10 * scale),
    y: roundHalfUp(monitor.y + monitor.height - (height + 3) * scale),
  }
}
