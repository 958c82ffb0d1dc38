export interface MarqueePlan {
  distance: number
  periodSeconds: number
}

/** How far and how slowly a line that overflows its box scrolls; null when it fits. */
export function marqueePlan(lineWidth: number, boxWidth: number): MarqueePlan | null {
  if (!(lineWidth > boxWidth)) return null
  const distance = Math.ceil(lineWidth - boxWidth + 20)
  return { distance, periodSeconds: Math.max(distance / 30 / 0.6, 4.5) }
}
