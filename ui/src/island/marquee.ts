export interface MarqueePlan {
  distance: number
  periodSeconds: number
  /**
   * Under reduced motion the line does not glide: it stands still and jumps about three quarters
   * of the box at a time, `positions` stops from its start to its end, each held a few seconds.
   */
  positions: number
  stepPeriodSeconds: number
}

/** How long the line stands still at each stop under reduced motion. */
export const REDUCED_MOTION_HOLD_SECONDS = 3

/** How far and how slowly a line that overflows its box scrolls; null when it fits. */
export function marqueePlan(lineWidth: number, boxWidth: number): MarqueePlan | null {
  if (!(lineWidth > boxWidth)) return null
  const distance = Math.ceil(lineWidth - boxWidth + 20)
  // Each jump leaves a quarter of the box in view, so the eye keeps its place in the title.
  const positions = Math.ceil(distance / Math.max(boxWidth * 0.75, 1)) + 1
  return {
    distance,
    periodSeconds: Math.max(distance / 30 / 0.6, 4.5),
    positions,
    stepPeriodSeconds: positions * REDUCED_MOTION_HOLD_SECONDS,
  }
}
