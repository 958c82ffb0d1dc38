import logo from './logo.svg'
import qq from './qq.svg'
import wechat from './wechat.svg'
import dingtalk from './dingtalk.svg'
import mail from './mail.svg'
import netease from './netease.svg'
import spotify from './spotify.svg'
import apple from './apple.svg'
import qqmusic from './qqmusic.svg'
import kugou from './kugou.svg'
import echo from './echo.svg'
import any from './any.svg'

export const appIcons = { logo, qq, wechat, dingtalk, mail } as const
export const playerIcons = { netease, spotify, apple, qqmusic, kugou, echo, any } as const
export { logo }
