export interface Point {
  x: number
  y: number
}

/** Moves of up to 5 px either way are still a click. */
export const DRAG_THRESHOLD = 5

export const movedBeyondThreshold = (from: Point, to: Point) =>
  Math.abs(to.x - from.x) > DRAG_THRESHOLD || Math.abs(to.y - from.y) > DRAG_THRESHOLD
