// Frame values of the show and hide animations.

export const SPRING_IN_MS = 600
export const SHRINK_OUT_MS = 300

export function springIn(seconds: number) {
  return {
    scale: 1 - Math.cos(2 * 2 * Math.PI * seconds) * Math.exp(-10.5 * seconds),
    opacity: Math.min(1, (4 * seconds) / 0.6),
  }
}

export function shrinkOut(fraction: number) {
  return {
    scale: Math.max(0, 1 - fraction ** 3),
    opacity: Math.max(0, 1 - 1.5 * fraction),
  }
}
